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
    private static TrueTypeFont s_regular;
    private static TrueTypeFont s_bold;
    private static CmapLookup s_regularMap;
    private static CmapLookup s_boldMap;

    final PDFont regular;
    final PDFont bold;

    Fonts(PDDocument doc) throws IOException {
        synchronized (Fonts.class) {
            if (s_regular == null) {
                TrueTypeFont r = parse(ReportFonts.REGULAR);
                TrueTypeFont b = parse(ReportFonts.BOLD);
                s_regularMap = r.getUnicodeCmapLookup();
                s_boldMap = b.getUnicodeCmapLookup();
                s_regular = r;
                s_bold = b;
            }
        }
        regular = PDType0Font.load(doc, s_regular, true);
        bold = PDType0Font.load(doc, s_bold, true);
    }

    private static TrueTypeFont parse(String path) {
        try (InputStream in = Files.newInputStream(Paths.get(path))) {
            return new TTFParser().parse(in);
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
        CmapLookup map = font == bold ? s_boldMap : s_regularMap;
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
}
