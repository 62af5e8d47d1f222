package varnook.report;

import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.Paths;
import org.apache.fontbox.ttf.CmapLookup;
import org.apache.fontbox.ttf.TTFParser;
import org.apache.fontbox.ttf.TrueTypeFont;
import org.apache.pdfbox.pdmodel.PDDocument;
import org.apache.pdfbox.pdmodel.font.PDFont;
import org.apache.pdfbox.pdmodel.font.PDType0Font;

/**
 * The fonts of one document: DejaVu Sans and its bold face, embedded as subsets. The font files
 * are parsed once for the process and shared by every document.
 */
final class Fonts {
    /** One face as parsed once: its character map and the width of each glyph. */
    private static final class Face {
        final TrueTypeFont ttf;
        final CmapLookup map;
        // Advance widths in thousandths of the size, as the embedded font's widths give them.
        final int[] widths;

        Face(TrueTypeFont ttf) throws IOException {
            this.ttf = ttf;
            this.map = ttf.getUnicodeCmapLookup();
            this.widths = new int[ttf.getNumberOfGlyphs()];
            float scale = 1000f / ttf.getUnitsPerEm();
            for (int gid = 0; gid < widths.length; ++gid)
                widths[gid] = Math.round(ttf.getAdvanceWidth(gid) * scale);
        }
    }

    private static Face s_regular;
    private static Face s_bold;

    final PDFont regular;
    final PDFont bold;

    Fonts(PDDocument doc) throws IOException {
        synchronized (Fonts.class) {
            if (s_regular == null) {
                Face r = parse(ReportFonts.REGULAR);
                Face b = parse(ReportFonts.BOLD);
                s_regular = r;
                s_bold = b;
            }
        }
        regular = PDType0Font.load(doc, s_regular.ttf, true);
        bold = PDType0Font.load(doc, s_bold.ttf, true);
    }

    private static Face parse(String path) {
        try (InputStream in = Files.newInputStream(Paths.get(path))) {
            return new Face(new TTFParser().parse(in));
        } catch (IOException e) {
            throw new ReportException("the font " + path + " cannot be read (" + e.getMessage()
                                      + "): install the package fonts-dejavu-core", e);
        }
    }

    /**
     * The text as it is drawn: line breaks and tabs as blanks, other control characters left
     * out. A character the font cannot draw is a fault, never a question mark on the page.
     */
    String drawable(PDFont font, String s) {
        CmapLookup map = face(font).map;
        StringBuilder b = new StringBuilder(s.length());
        for (int i = 0; i < s.length();) {
            int c = s.codePointAt(i);
            i += Character.charCount(c);
            if (c == '\t' || c == '\n' || c == '\r') {
                b.append(' ');
                continue;
            }
            if (Character.isISOControl(c))
                continue;
            if (map.getGlyphId(c) == 0)
                throw new ReportException(String.format(
                    "the character U+%04X in \"%s\" has no sign in the font DejaVu Sans", c, s));
            b.appendCodePoint(c);
        }
        return b.toString();
    }

    private Face face(PDFont font) {
        return font == bold ? s_bold : s_regular;
    }

    /** The width of text that is drawable, in points at the size. */
    float width(PDFont font, float size, String drawable) {
        Face f = face(font);
        long units = 0;
        for (int i = 0; i < drawable.length();) {
            int c = drawable.codePointAt(i);
            i += Character.charCount(c);
            int gid = f.map.getGlyphId(c);
            units += gid < f.widths.length ? f.widths[gid] : 0;
        }
        return units / 1000f * size;
    }
}
