# scripts/wine-fonts.py FILE
# Writes the Wine prefix's font settings as one registry file (UTF-16, for
# regedit): the font links that give Tahoma, Microsoft Sans Serif and the
# DejaVu faces Greek, Cyrillic, CJK and Hangul, the faces of Japanese,
# Chinese and Korean systems replaced by Noto Sans CJK, grey smoothing, and
# Wine drawing window frames itself.
import sys

def text(s):
    return '"' + s.replace('\\', '\\\\').replace('"', '\\"') + '"'

def multi(*items):   # REG_MULTI_SZ as UTF-16LE hex
    data = ('\0'.join(items) + '\0\0').encode('utf-16-le')
    return 'hex(7):' + ','.join('%02x' % b for b in data)

regular = ['DejaVuSans.ttf,DejaVu Sans', 'NotoSansCJK-Regular.ttc,Noto Sans CJK JP',
           'DroidSansFallbackFull.ttf,Droid Sans Fallback']
bold = ['DejaVuSans-Bold.ttf,DejaVu Sans', 'NotoSansCJK-Bold.ttc,Noto Sans CJK JP',
        'DroidSansFallbackFull.ttf,Droid Sans Fallback']
links = {}
# One link list per weight: each file is the face of that weight.
for face in ['Tahoma', 'Microsoft Sans Serif']:
    links[face] = regular
    links[face + ' Bold'] = bold
# VL PGothic, the program's own face under the Japanese code page (named
# in Japanese there), takes the letters it lacks as Tahoma does.
for face in ['VL PGothic', 'VL P\u30b4\u30b7\u30c3\u30af']:
    links[face] = regular
    links[face + ' Bold'] = bold
# Faces that have Greek and Cyrillic but lack CJK reach it through the CJK
# faces alone.
for face in ['DejaVu Sans', 'DejaVu Serif']:
    links[face] = regular[1:]
    links[face + ' Bold'] = bold[1:]
# The faces of Japanese, Chinese and Korean systems (edit controls and
# dialogs of those languages name them) are the matching Noto CJK face; those
# faces take the Latin letters they lack (such as r with caron), Greek and
# Cyrillic from DejaVu Sans.
replacements = {}
for region, faces in [('JP', ['MS UI Gothic', 'Meiryo UI', 'Meiryo', 'Yu Gothic UI', 'MS Gothic', 'MS PGothic',
                              'MS Mincho']),
                      ('SC', ['SimSun', 'NSimSun', 'Microsoft YaHei']),
                      ('TC', ['PMingLiU', 'MingLiU', 'Microsoft JhengHei']),
                      ('KR', ['Gulim', 'Dotum', 'Batang', 'Malgun Gothic'])]:
    links['Noto Sans CJK ' + region] = regular[:1]
    links['Noto Sans CJK ' + region + ' Bold'] = bold[:1]
    for face in faces:
        replacements[face] = 'Noto Sans CJK ' + region
        links[face] = regular[:1]

out = ['Windows Registry Editor Version 5.00', '',
       r'[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink]']
out += ['%s=%s' % (text(k), multi(*v)) for k, v in links.items()]
out += ['', r'[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]']
out += ['%s=%s' % (text(k), text(v)) for k, v in replacements.items()]
# Grey smoothing (standard, not subpixel).
out += ['', r'[HKEY_CURRENT_USER\Control Panel\Desktop]', '"FontSmoothing"="2"',
        '"FontSmoothingType"=dword:00000001', '"FontSmoothingGamma"=dword:00000578',
        '"FontSmoothingOrientation"=dword:00000001']
out += ['', r'[HKEY_CURRENT_USER\Software\Wine\X11 Driver]', '"Decorated"="N"', '']
open(sys.argv[1], 'w', encoding='utf-16').write('\r\n'.join(out))
