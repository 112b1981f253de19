#!/usr/bin/env python3
"""Reads back the web sites test_collectweb kept in <build>/artefacts/web-*.

Every .htm page must pass `tidy -q -e` (HTML 4.01 Transitional, declared by
the page), be valid UTF-8, and, read with Python's html.parser, hold no
script element, no on* attribute and no javascript: address; every href and
src that stays in the site (anchors included) must name a file that exists
and, with a fragment, an anchor of that page. A missing tidy skips only the
tidy check; with no site at all the check is skipped (exit 77). Headless
Chromium keeps the contents page, an ancestor page, a descendant page, the
name index and a scrapbook page as web-*.png beside the sites.
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
from html.parser import HTMLParser
from urllib.parse import unquote, urlsplit

SKIP = 77


class Page(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.links, self.anchors, self.problems = [], set(), []

    def handle_starttag(self, tag, attrs):
        if tag == "script":
            self.problems.append("script element")
        for name, value in attrs:
            value = value or ""
            if name.startswith("on"):
                self.problems.append("attribute %s" % name)
            if value.strip().lower().startswith(("javascript:", "data:")):
                self.problems.append("address %s" % value)
            if name in ("href", "src", "background"):
                self.links.append(value)
            if name == "name" and tag == "a":
                if value in self.anchors:
                    self.problems.append("anchor %s twice" % value)
                self.anchors.add(value)


SHOTS = [("web-contents.png", "web-descendants/index.htm"),
         ("web-ancestors.png", "web-ancestors/kyvg01.htm"),
         ("web-descendants.png", "web-descendants/kyvg02.htm"),
         ("web-name-index.png", "web-descendants/index3.htm"),
         ("web-scrapbook.png", "web-scrapbook/images/sb1.htm")]


def screenshots(build):
    browser = shutil.which("chromium") or shutil.which("chromium-browser")
    if not browser:
        return []
    art = os.path.join(build, "artefacts")
    failures = []
    for shot, page in SHOTS:
        path = os.path.join(art, page)
        if not os.path.exists(path):
            failures.append("no page %s for %s" % (page, shot)); continue
        with tempfile.TemporaryDirectory() as profile:
            out = os.path.join(art, shot)
            r = subprocess.run([browser, "--headless", "--no-sandbox", "--disable-gpu",
                                "--user-data-dir=" + profile, "--window-size=1000,1200", "--screenshot=" + out,
                                "file://" + os.path.abspath(path)], capture_output=True, timeout=120)
            if not os.path.exists(out):
                failures.append("no screenshot %s: %s" % (shot, r.stderr.decode("utf-8", "replace")[-500:]))
    return failures


def main():
    build = sys.argv[1]
    sites = [d for d in glob.glob(os.path.join(build, "artefacts", "web-*")) if os.path.isdir(d)]
    if not sites:
        print("no web site was kept"); return SKIP
    tidy = shutil.which("tidy")
    failures, parsed = [], {}
    for site in sites:
        for path in glob.glob(os.path.join(site, "**", "*.htm"), recursive=True):
            raw = open(path, "rb").read()
            try:
                text = raw.decode("utf-8")
            except UnicodeDecodeError as e:
                failures.append("%s: not UTF-8: %s" % (path, e)); continue
            if raw.startswith(b"\xef\xbb\xbf"):
                failures.append("%s: byte-order mark" % path)
            if tidy:
                r = subprocess.run([tidy, "-q", "-e", "-utf8", path], capture_output=True)
                if r.returncode != 0:
                    failures.append("%s: tidy: %s" % (path, r.stderr.decode("utf-8", "replace")))
            p = Page()
            p.feed(text)
            failures += ["%s: %s" % (path, m) for m in p.problems]
            parsed[os.path.normcase(os.path.abspath(path))] = p
    for path, p in parsed.items():
        for link in p.links:
            parts = urlsplit(link)
            if parts.scheme in ("http", "https", "ftp", "mailto"):
                continue
            target = path if not parts.path else os.path.normpath(
                os.path.join(os.path.dirname(path), unquote(parts.path)))
            if not os.path.exists(target):
                failures.append("%s: %s names a missing file" % (path, link)); continue
            if parts.fragment and target.endswith(".htm"):
                other = parsed.get(os.path.normcase(os.path.abspath(target)))
                if other is not None and parts.fragment not in other.anchors:
                    failures.append("%s: %s names a missing anchor" % (path, link))
    failures += screenshots(build)
    for f in failures:
        print(f)
    print("%d pages checked in %d sites, %d problems" % (len(parsed), len(sites), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
