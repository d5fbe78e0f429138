# Builds the fallback icon font from the glyph sources; run by tools/make_iconfont.sh inside
# fontforge's Python. Each source is a 2048 x 2048 SVG named after its code point; the square
# fills the em (ascent 1638, descent 410), so a glyph sits in the text cell as the icon fonts'
# glyphs do, and a line height of the font is exactly one icon.
import glob
import os
import sys

import fontforge

sources, output = sys.argv[1], sys.argv[2]

font = fontforge.font()
font.encoding = "UnicodeFull"
font.familyname = font.fontname = font.fullname = "Vela Icons"
font.weight = "Regular"
font.copyright = "Glyphs drawn for this project."
font.version = "1.0"
font.em = 2048
font.ascent, font.descent = 1638, 410
for name in ("os2_winascent", "os2_typoascent", "hhea_ascent"):
    setattr(font, name, 1638)
for name in ("os2_windescent", "hhea_descent"):
    setattr(font, name, 410)
font.os2_typodescent = -410
for name in ("os2_winascent_add", "os2_windescent_add", "os2_typoascent_add",
             "os2_typodescent_add", "hhea_ascent_add", "hhea_descent_add"):
    setattr(font, name, False)
font.os2_typolinegap = font.hhea_linegap = 0

notdef = font.createChar(-1, ".notdef")
notdef.width = 2048
space = font.createChar(0x20, "space")
space.width = 2048

for path in sorted(glob.glob(os.path.join(sources, "*.svg"))):
    code = int(os.path.splitext(os.path.basename(path))[0], 16)
    glyph = font.createChar(code, "uni%04X" % code)
    glyph.importOutlines(path)
    glyph.removeOverlap()
    glyph.correctDirection()
    glyph.round()
    glyph.width = 2048
    print("U+%04X %s" % (code, glyph.boundingBox()))

font.generate(output)
