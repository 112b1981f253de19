#!/usr/bin/env python3
"""Plants one fault of each kind the language-library check looks for into
a copy of a built library, in memory, and asserts that the check reports it:
a check that passes the libraries proves nothing unless it fails on what it
is meant to catch.

Usage: test_check_language_libraries.py <lang folder> <folder of the DLLs>
"""
import copy
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_language_libraries as clc  # noqa: E402

LANG, BIN = None, None
LIBS = {}


def library(code):
    if code not in LIBS:
        LIBS[code] = clc.Library(os.path.join(BIN, 'Kyvolon%s.dll' % code))
    return LIBS[code]


def faults_of(code, lib):
    allowed = clc.read_allow_list(os.path.join(LANG, 'loanwords.txt')) | \
        clc.read_allow_list(os.path.join(LANG, code.lower(), 'loanwords.txt'))
    ids = clc.resource_ids(LANG)
    date_words = clc.english_date_words(os.path.join(LANG, '..', 'dates', 'DateLibrary.cpp'), ids)
    faults, _, english = clc.check(code, lib, library('EN'), allowed, ids, date_words)
    return faults + english


class PlantedFaults(unittest.TestCase):
    def planted(self, code, plant):
        """Faults of a copy of the library `code` after `plant` changed it;
        the unchanged library must have none."""
        self.assertEqual(faults_of(code, library(code)), [], code)
        lib = copy.deepcopy(library(code))
        plant(lib)
        return faults_of(code, lib)

    def test_translated_accelerator_key(self):
        # The French text viewer once saved on Ctrl+C; the table's commands
        # were all there, only the key differed.
        def plant(lib):
            for a, entries in lib.accels.items():
                flags, key, cmd = entries[0]
                entries[0] = (flags, ord('C') if key != ord('C') else ord('M'), cmd)
                return
        faults = self.planted('FR', plant)
        self.assertTrue(any(f.startswith('accelerators ') and 'keys are never translated' in f for f in faults), faults)

    def test_accelerator_table_with_a_missing_entry(self):
        def plant(lib):
            for entries in lib.accels.values():
                del entries[-1]
                return
        self.assertTrue(any(f.startswith('accelerators ') for f in self.planted('ES', plant)))

    def test_two_controls_of_one_dialog_share_an_access_key(self):
        for code in ('EN', 'DE', 'JA'):
            def plant(lib):
                # The second keyed control of the first dialog with two takes
                # the first one's key.
                for d, (caption, controls) in sorted(lib.dialogs.items(), key=lambda kv: str(kv[0])):
                    keyed = [n for n, c in enumerate(controls) if c[1] in ('BUTTON', 'STATIC')
                             and isinstance(c[3], str) and clc.access_key(c[3])]
                    if len(keyed) >= 2:
                        first = clc.access_key(controls[keyed[0]][3])
                        cid, cls, style, _ = controls[keyed[1]]
                        controls[keyed[1]] = (cid, cls, style, 'x(&%s)' % first.upper())
                        return
            faults = self.planted(code, plant)
            self.assertTrue(any(' dialog ' in f and 'share the access key' in f for f in faults), (code, faults))

    def test_two_items_of_one_menu_share_an_access_key(self):
        def plant(lib):
            # The second keyed item of the first pop-up takes the first one's key.
            level = lib.menus[sorted(lib.menus, key=str)[0]][0][2]
            keyed = [n for n, item in enumerate(level) if clc.access_key(item[0])]
            text, cmd, children = level[keyed[1]]
            level[keyed[1]] = ('&' + clc.access_key(level[keyed[0]][0]) + text.replace('&', ''), cmd, children)
        faults = self.planted('SV', plant)
        self.assertTrue(any('menu' in f and 'share the access key' in f for f in faults), faults)

    def test_an_item_inserted_at_run_time_clashes_with_the_menu(self):
        # The ordinance file's export, inserted beside the GEDCOM export,
        # once took the key of "&Open Family File".
        ids = clc.resource_ids(LANG)

        def plant(lib):
            lib.strings[ids['IDS_ORDINANCE_EXPORT_ITEM']] = 'Export &Ordinance File...'
        faults = self.planted('EN', plant)
        self.assertTrue(any('run-time items' in f and '&Open' in f for f in faults), faults)

        def plant_context(lib):
            lib.strings[ids['ID_NOTES_INSERT_FATHER']] = "Insert the &Father's Notes"
        faults = self.planted('EN', plant_context)
        self.assertTrue(any('notes editor context menu' in f for f in faults), faults)

    def test_one_term_for_two_event_types(self):
        ids = clc.resource_ids(LANG)
        # Christening and the church's adult baptism under one word, as the
        # German library had it.
        def plant(lib):
            lib.strings[ids['IDS_EVENT_CHRISTENING']] = lib.strings[ids['IDS_EVENT_BAPTISM']]
        faults = self.planted('DE', plant)
        self.assertTrue(any('CHRISTENING' in f and 'BAPTISM' in f for f in faults), faults)

        # Engagement and banns: two default event types with one title.
        def plant_types(lib):
            for i in range(ids['IDS_EVENT_TYPE_FIRST'], ids['IDS_EVENT_TYPE_LAST'] + 1, 13):
                fields = lib.strings.get(i, '').split('|')
                if len(fields) >= 9 and fields[3] == 'ENGA':
                    banns = [lib.strings[j].split('|')[0] for j in range(i, ids['IDS_EVENT_TYPE_LAST'] + 1, 13)
                             if lib.strings.get(j, '').split('|')[3:4] == ['MARB']][0]
                    lib.strings[i] = '|'.join([banns, banns] + fields[2:])
        faults = self.planted('SV', plant_types)
        self.assertTrue(any('ENGA' in f and 'MARB' in f for f in faults), faults)

    def test_a_text_left_in_english(self):
        def plant(lib):
            lib.strings[ids_en] = library('EN').strings[ids_en]
        ids_en = clc.resource_ids(LANG)['IDS_ORDINANCE_EXPORT_ITEM']
        faults = self.planted('PT', plant)
        self.assertTrue(any('left in English' in f for f in faults), faults)

    def test_a_date_word_left_in_english(self):
        # English has no string table for its date words (they are built
        # into the date library): the Japanese status word for work done
        # before 1970 was once the English code, and a word form other than
        # the first, in another case, is caught as well.
        ids = clc.resource_ids(LANG)
        cases = [('JA', ids['IDS_DATE_STATUS'] + 13, 'PRE-1970', 'PRE-1970'),
                 ('FR', ids['IDS_DATE_STATUS'] + 100 + 7, 'Deceased;décédé', 'Deceased'),
                 ('KO', ids['IDS_DATE_QUALIFIER'] + 1, 'abt;약', 'abt')]
        for code, i, text, shown in cases:
            def plant(lib):
                lib.strings[i] = text
            faults = self.planted(code, plant)
            self.assertTrue(any('date word %d left in English' % i in f and shown in f for f in faults), (code, faults))

    def test_a_text_longer_than_its_control(self):
        # A one-line label whose translation runs past its box (the German
        # "Ehepartner:" once had a pixel too few), a check box's text, and
        # a label that wraps into a second line its height does not hold.
        cases = [
            ('DE', 'STATIC', 0, 'Ehepartner der Mutter des Ehemannes:', 'does not fit'),
            ('FR', 'BUTTON', 3, 'Afficher les lieux de naissance et de décès', 'does not fit'),
            ('JA', 'STATIC', 0, '戻るリンクのアドレスとそのテキスト(&L):', 'lines need'),
        ]
        for code, cls, kind, text, said in cases:
            def plant(lib):
                for d, (caption, points, controls) in sorted(lib.layouts.items(), key=lambda kv: str(kv[0])):
                    for n, (cid, ccls, style, old, box) in enumerate(controls):
                        if ccls == cls and style & 0xF == kind and style & clc.WS_VISIBLE and old \
                                and (box[3] <= 10 or cls == 'BUTTON') and box[2] < 120:
                            controls[n] = (cid, ccls, style, text, box)
                            return
            faults = self.planted(code, plant)
            self.assertTrue(any('"%s" does not fit' % text in f and said in f for f in faults), (code, faults))

    def test_a_korean_subject_without_its_particle(self):
        # "%1 입양되었습니다": the name and the verb with no particle between.
        def plant(lib):
            for i, text in sorted(lib.strings.items()):
                if text.startswith('%1\uc740(\ub294) '):
                    lib.strings[i] = '%1 ' + text[len('%1\uc740(\ub294) '):]
                    return
        faults = self.planted('KO', plant)
        self.assertTrue(any('no particle marker' in f for f in faults), faults)


    def test_legend_and_row_letters(self):
        # The Swedish legend once gave B to the endowment (Begåvning) and to
        # the children (Barn); the Portuguese family mark F met Filhos; the
        # French rows kept the English B for né; the Japanese legend an
        # English B beside バプテスマ; the French ordinance file log once
        # explained an E column that was headed D.
        ids = clc.resource_ids(LANG)
        cases = [('SV', {'IDS_FAM_ORD_ENDOWMENT': 'B', 'IDS_ORD_CHILDREN_LETTER': 'Barn'}, 'stands for both'),
                 ('PT', {'IDS_PBF_ORD_COMPLETE_LETTER': 'F'}, 'stands for both'),
                 ('FR', {'IDS_ABBREV_BIRTH': 'B'}, '"B" does not stand for'),
                 ('ES', {'IDS_FAM_ORD_ENDOWMENT': 'E'}, '"E" does not stand for'),
                 ('JA', {'IDS_FAM_ORD_BAPTISM': 'B'}, 'the Latin letter "B"'),
                 ('FR', {('IDS_TEMPLE_LOG_LEGEND_FIRST', 1): 'E    dotation à faire'}, 'explains another letter')]
        for code, texts, said in cases:
            def plant(lib):
                for name, text in texts.items():
                    name, step = name if isinstance(name, tuple) else (name, 0)
                    lib.strings[ids[name] + step] = text
            faults = self.planted(code, plant)
            self.assertTrue(any(said in f for f in faults), (code, faults))


if __name__ == '__main__':
    LANG, BIN = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:])
