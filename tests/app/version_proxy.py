#!/usr/bin/env python3
"""A network reached only through a proxy, for the version check's test.

start <folder>: starts, in a process of its own, an HTTP server on
127.0.0.1 that answers every GET with the text of <folder>/reply.txt, and
in front of it a proxy on 127.0.0.1 that takes only requests with a whole
address ("GET http://host/path") and fetches them from that server, whatever
host they name. Each request the proxy takes is written to
<folder>/proxy.log as "host path". The ports go to <folder>/ports.txt
("proxy server"). Nothing else can reach the server's files: the version
check's host is a made-up name that no lookup finds.
stop <folder>: ends that process.
"""
import http.client
import http.server
import os
import shutil
import signal
import sys
import threading
import urllib.parse


def serve(folder):
    class Server(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            with open(os.path.join(folder, 'reply.txt'), 'rb') as f:
                body = f.read()
            self.send_response(200)
            self.send_header('Content-Length', str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Server)

    class Proxy(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            url = urllib.parse.urlsplit(self.path)
            if url.scheme != 'http' or not url.hostname:
                self.send_error(400, 'a proxy takes whole addresses')
                return
            with open(os.path.join(folder, 'proxy.log'), 'a') as log:
                log.write('%s %s\n' % (url.hostname, url.path))
            upstream = http.client.HTTPConnection('127.0.0.1', server.server_port, timeout=10)
            upstream.request('GET', url.path or '/')
            reply = upstream.getresponse()
            body = reply.read()
            self.send_response(reply.status)
            self.send_header('Content-Length', str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *args):
            pass

    proxy = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Proxy)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    with open(os.path.join(folder, 'ports.txt'), 'w') as f:
        f.write('%d %d\n' % (proxy.server_port, server.server_port))
    proxy.serve_forever()


def start(folder):
    stop(folder)
    if os.path.exists(folder):
        shutil.rmtree(folder)
    os.makedirs(folder)
    with open(os.path.join(folder, 'reply.txt'), 'w') as f:
        f.write('')
    pid = os.fork()
    if pid == 0:
        os.setsid()
        devnull = os.open(os.devnull, os.O_RDWR)
        for fd in (0, 1, 2):
            os.dup2(devnull, fd)
        serve(folder)
        os._exit(0)
    with open(os.path.join(folder, 'pid'), 'w') as f:
        f.write(str(pid))
    for _ in range(100):   # the ports are there once both listen
        if os.path.exists(os.path.join(folder, 'ports.txt')):
            return 0
        threading.Event().wait(0.05)
    return 1


def stop(folder):
    try:
        with open(os.path.join(folder, 'pid')) as f:
            os.kill(int(f.read()), signal.SIGTERM)
    except (OSError, ValueError):
        pass
    return 0


if __name__ == '__main__':
    if len(sys.argv) != 3 or sys.argv[1] not in ('start', 'stop'):
        print(__doc__)
        sys.exit(2)
    sys.exit(start(sys.argv[2]) if sys.argv[1] == 'start' else stop(sys.argv[2]))
