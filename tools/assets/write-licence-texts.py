#!/usr/bin/env python3
# Writes the licence texts the app ships beside the ones fetch-assets.sh writes, from Debian's
# published licences (/usr/share/common-licenses) and the copyright files of the packages the
# app and the helper are built with. Needs those packages installed (see ./dev deps):
# wireguard-go, gcc-12-base, mingw-w64-common, libsodium23, nlohmann-json3-dev, libqcoro6core0,
# libqt6keychain1. Usage: write-licence-texts.py [OUTPUT_DIRECTORY]
import os
import re
import sys

out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), '..', '..', 'consumer-app', 'assets', 'licenses')
def deb_block(path, start_pat):
    """License text of a Debian copyright stanza: indented lines after start_pat, ' .' = blank."""
    lines = open(path, encoding='utf-8').read().split('\n')
    i = next(k for k,l in enumerate(lines) if re.match(start_pat, l)
             and k + 1 < len(lines) and lines[k+1].startswith(' '))
    res = []
    for l in lines[i+1:]:
        if not l.startswith(' ') and not l.startswith('\t'):
            break
        res.append('' if l.strip() == '.' else l[1:])
    while res and res[-1] == '': res.pop()
    return '\n'.join(r.rstrip() for r in res)
def common(name):
    return open('/usr/share/common-licenses/' + name, encoding='utf-8').read().strip('\n')
mit = deb_block('/usr/share/doc/wireguard-go/copyright', r'^License: MIT$')
def write(name, text):
    open(out + '/' + name, 'w', encoding='utf-8').write('\n'.join(l.rstrip() for l in text.rstrip('\n').split('\n')) + '\n')
write('WireGuard-Apache-2.0.txt',
      'Copyright © 2017-2023 WireGuard LLC. All Rights Reserved.\n\n' + common('Apache-2.0'))
write('WireGuard-Go-MIT.txt', 'Copyright (C) 2017-2021 WireGuard LLC. All Rights Reserved.\n\n' + mit)
write('WireGuard-Windows-MIT.txt', 'Copyright (C) 2018-2021 WireGuard LLC. All Rights Reserved.\n\n' + mit)
write('WireGuard-Apple-MIT.txt', 'Copyright © 2018-2023 WireGuard LLC. All Rights Reserved.\n\n' + mit)
gcc = open('/usr/share/doc/gcc-12-base/copyright', encoding='utf-8').read()
exc = gcc[gcc.index('GCC RUNTIME LIBRARY EXCEPTION'):gcc.index('2. No Weakening of GCC Copyleft.')]
exc += gcc[gcc.index('2. No Weakening of GCC Copyleft.'):].split('\n\n\n')[0]
zpl = deb_block('/usr/share/doc/mingw-w64-common/copyright', r'^License: ZPL-2.1$')
expat = deb_block('/usr/share/doc/mingw-w64-common/copyright', r'^License: expat$')
write('Windows-Helper-Runtime.txt', '\n\n'.join([
    'GCC runtime libraries (libstdc++, libgcc)',
    'Copyright (C) Free Software Foundation, Inc.',
    'These libraries are free software; you can redistribute them and/or modify them under the terms of the GNU General Public License as published by the Free Software Foundation; either version 3, or (at your option) any later version, with the GCC Runtime Library Exception, version 3.1, as published by the Free Software Foundation.',
    exc.strip('\n'),
    'mingw-w64 runtime',
    'Copyright (c) 2009-2016 the mingw-w64 project',
    zpl,
    'winpthreads',
    'Copyright (c) 2011-2016 mingw-w64 project',
    expat,
    'GNU General Public License, version 3',
    common('GPL-3')]))
isc = deb_block('/usr/share/doc/libsodium23/copyright', r'^License: ISC$')
njson = deb_block('/usr/share/doc/nlohmann-json3-dev/copyright', r'^License: Expat$')
write('Helper-Libraries.txt', '\n\n'.join([
    'libsodium', 'Copyright (c) 2013-2017 Frank Denis <j at pureftpd dot org>', isc,
    'JSON for Modern C++', 'Copyright (c) 2013-2022 Niels Lohmann <https://nlohmann.me>', njson]))
write('Qt-LGPL-3.0.txt', '\n\n'.join([
    'Copyright (C) The Qt Company Ltd. and other contributors.',
    'Qt is licensed under the GNU Lesser General Public License, version 3, which supplements the GNU General Public License, version 3. Both texts follow.',
    common('LGPL-3'), common('GPL-3')]))
# Debian's QCoro copyright file runs the MIT paragraphs together; the licence is the same MIT text.
write('QCoro-MIT.txt', 'Copyright (c) 2021-2022 Daniel Vrátil <dvratil@kde.org>\n\n'
      + mit)
write('QtKeychain-BSD-2-Clause.txt', 'Copyright (C) 2011-2015 Frank Osterfeld <frank.osterfeld@gmail.com>\n\n'
      + deb_block('/usr/share/doc/libqt6keychain1/copyright', r'^License: BSD-2-Clause$'))
write('OpenSSL-Apache-2.0.txt', 'Copyright (c) 1995-2020 The OpenSSL Project Authors\nCopyright (c) 1995-1998 Eric A. Young, Tim J. Hudson\n\n' + common('Apache-2.0'))
