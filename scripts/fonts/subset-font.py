"""Cuts a DejaVu Sans face down to the characters the game's glyph atlas bakes, for the browser
build, and renames it: the Bitstream Vera licence lets a changed font be shipped only under a name
without "Bitstream" or "Vera", and the face is no longer DejaVu's either. The copyright and licence
notices stay in the font, and the licence travels beside it.

    python3 subset-font.py IN.ttf OUT.ttf "Family Name"

The characters are the atlas's own list (its character set in GlyphAtlas.cpp): printable ASCII,
Latin-1 and a few symbols. The browser tests prove that an atlas baked from the result equals one baked from IN.
"""

import sys

from fontTools import subset
from fontTools.ttLib import TTFont

EXTRAS = [0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2190,
          0x2191, 0x2192, 0x2193, 0x21BB, 0x221E, 0x25B6, 0x25C0, 0x25CF, 0x2605, 0x2606,
          0x2665, 0x266A, 0x2699, 0x2713, 0x2714, 0x2715, 0x2716, 0xFFFD]
CHARACTERS = list(range(0x20, 0x7F)) + list(range(0xA0, 0x100)) + EXTRAS

# Names that carry the family; the notices (copyright, trademark, licence) are left as they are.
FAMILY_NAMES = {1, 3, 4, 6, 16, 18, 21}
# The notices the licence asks every copy to keep: copyright, trademark, licence and its address.
NOTICE_NAMES = {0, 7, 13, 14}


def notices(font):
    """The notice records a browser reads (Windows, Unicode) as (name ID, text) pairs."""
    return {(r.nameID, r.toUnicode()) for r in font['name'].names
            if r.nameID in NOTICE_NAMES and r.platformID == 3}


def main(source, target, family):
    options = subset.Options()
    # The atlas reads outlines, metrics and pair kerning; it never hints or shapes.
    options.layout_features = ['kern']
    options.hinting = False
    options.drop_tables += ['GSUB', 'MATH', 'FFTM', 'gasp']
    options.name_IDs = ['*']
    options.name_languages = ['*']
    # The Unicode names carry every notice; the old Macintosh copies of them are only bytes.
    options.name_legacy = False
    options.glyph_names = False
    font = TTFont(source)
    kept = notices(font)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=CHARACTERS)
    subsetter.subset(font)

    old_family = font['name'].getDebugName(1)
    compact_old, compact_new = old_family.replace(' ', ''), family.replace(' ', '')
    for record in font['name'].names:
        if record.nameID in FAMILY_NAMES:
            text = record.toUnicode().replace(old_family, family).replace(compact_old, compact_new)
            record.string = text
    style = font['name'].getDebugName(2) or 'Book'
    font['name'].setName(f'{family} {style}: a subset of {old_family} made for the game Longshot',
                         10, 3, 1, 0x409)
    for record in font['name'].names:
        if record.nameID in FAMILY_NAMES:
            text = record.toUnicode()
            for word in ('Bitstream', 'Vera', 'DejaVu'):
                if word in text:
                    sys.exit(f'subset-font: name {record.nameID} still says {word}: {text}')
    for name_id, text in sorted(kept - notices(font)):
        sys.exit(f'subset-font: notice {name_id} was lost: {text[:60]}')
    font.save(target)


if __name__ == '__main__':
    if len(sys.argv) != 4:
        sys.exit('usage: subset-font.py IN.ttf OUT.ttf "Family Name"')
    main(*sys.argv[1:])
