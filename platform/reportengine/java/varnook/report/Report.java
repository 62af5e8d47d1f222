package varnook.report;

import static varnook.makereport.ReturnFileFormat.*;

import com.google.zxing.WriterException;
import com.google.zxing.pdf417.encoder.Compaction;
import com.google.zxing.pdf417.encoder.PDF417;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.time.LocalDate;
import java.time.temporal.JulianFields;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import org.apache.pdfbox.pdmodel.PDDocument;
import org.apache.pdfbox.pdmodel.PDPage;
import org.apache.pdfbox.pdmodel.PDPageContentStream;
import org.apache.pdfbox.pdmodel.common.PDRectangle;
import org.apache.pdfbox.pdmodel.font.PDFont;
import varnook.makereport.FieldLayout;
import varnook.makereport.InfoFileItem;
import varnook.makereport.Layouts;
import varnook.makereport.PersonFields;
import varnook.makereport.SlipTitles;

/**
 * Draws one person of a return file into a PDF: the client copy or the condensed print. The
 * client copy holds every form and slip of the person in the return's order, each under its
 * title, with the lines that carry a value as the return view shows them; the forms follow one
 * another on the page, and every page ends with the taxpayer's name, SIN and page number.
 */
public final class Report {
    // Print flags.
    public static final int CLIENT_LETTER = 0x04 | 0x20;
    public static final int INVOICE = 0x08;
    public static final int FULL_SIN = 0x10;

    private static final float WIDTH = PDRectangle.LETTER.getWidth();
    private static final float HEIGHT = PDRectangle.LETTER.getHeight();
    private static final float MARGIN = 40f;
    private static final float RIGHT = WIDTH - MARGIN;
    private static final float TOP = HEIGHT - MARGIN;
    // Content stays above the footer.
    private static final float BOTTOM = MARGIN + 18f;
    private static final float ROW = 12f;
    private static final float SIZE = 9f;
    private static final float TITLE_SIZE = 12f;
    private static final float TITLE_ROW = 15f;
    private static final float LABEL_X = MARGIN + 48f;
    // A value never comes closer to its caption than this.
    private static final float GAP = 12f;
    // The room an amount keeps beside a caption; a longer caption wraps.
    private static final float AMOUNT_ROOM = 100f;

    // The figures of the client letter's result summary, by CRA line.
    private static final String[][] SUMMARY = {
        {"15000", "Total income"},
        {"23600", "Net income"},
        {"26000", "Taxable income"},
        {"42000", "Net federal tax"},
        {"42800", "Net provincial or territorial tax"},
        {"43500", "Total payable"},
        {"48400", "Refund"},
        {"48500", "Balance owing"},
    };

    private final Layouts layouts;
    private final ReturnFile.Person person;
    private final boolean spouse;
    private final int flags;
    private final boolean header;
    private final String name;
    private final String sin;
    private final Map<String, Double> t1Lines = new HashMap<>();

    private PDDocument doc;
    private Fonts fonts;
    private PDPageContentStream out;
    // The font the page's stream is set to: it stays from one text to the next.
    private PDFont outFont;
    private float outSize;
    private float y;
    // What the document is, as the top line of its pages names it.
    private String heading = "";

    /** One thing a form shows: a heading of one of its parts, or a line with its value. */
    private static final class Entry {
        final String heading;
        final String line;
        final List<String> caption;
        final List<String> value;
        final boolean valueBeside;

        Entry(String heading) {
            this.heading = heading;
            this.line = null;
            this.caption = null;
            this.value = null;
            this.valueBeside = false;
        }

        Entry(String line, List<String> caption, List<String> value, boolean valueBeside) {
            this.heading = null;
            this.line = line;
            this.caption = caption;
            this.value = value;
            this.valueBeside = valueBeside;
        }

        float height() {
            if (heading != null)
                return ROW * 1.5f;
            return ROW * (caption.size() + (valueBeside ? 0 : value.size()));
        }
    }

    public Report(Layouts layouts, ReturnFile.Person person, boolean spouse, int flags,
                  boolean header) {
        this.layouts = layouts;
        this.person = person;
        this.spouse = spouse;
        this.flags = flags;
        this.header = header;
        ReturnFile.Record t1 = find(PersonFields.T1_TYPE);
        this.name = t1 == null ? ""
                               : (t1.text(PersonFields.FIRST_NAME) + " "
                                  + t1.text(PersonFields.LAST_NAME)).trim();
        this.sin = t1 == null ? "" : t1.text(PersonFields.SIN);
        FieldLayout[] t1Layout = layouts.form(PersonFields.T1_TYPE);
        if (t1 != null && t1Layout != null)
            for (FieldLayout f : t1Layout)
                if (f.kind == KIND_MONEY && !f.line.isEmpty()) {
                    // Of several fields of one line (a working figure and the line itself),
                    // the first that holds an amount.
                    Double seen = t1Lines.get(f.line);
                    if (seen == null || Math.abs(seen) < 0.009)
                        t1Lines.put(f.line, t1.money(f.id));
                }
    }

    private ReturnFile.Record find(int type) {
        for (ReturnFile.Record r : person.forms)
            if (r.type == type)
                return r;
        return null;
    }

    /** The SIN as printed: the last three digits only, unless the full number is asked for. */
    static String maskedSin(String sin, boolean full) {
        String digits = sin.replaceAll("[^0-9]", "");
        if (digits.isEmpty())
            return "";
        if (full && digits.length() == 9)
            return digits.substring(0, 3) + " " + digits.substring(3, 6) + " " + digits.substring(6);
        if (full)
            return digits;
        String last = digits.length() <= 3 ? digits : digits.substring(digits.length() - 3);
        return "*** *** " + last;
    }

    static String money(double v) {
        return String.format(Locale.ROOT, "%.2f", v);
    }

    private boolean fullSin() {
        return (flags & FULL_SIN) != 0;
    }

    /**
     * The client copy: every form and slip of the person, or the one form with that id. Null
     * when the person holds nothing to print.
     */
    public byte[] clientCopy(int formId) throws IOException {
        heading = spouse ? "Spouse's return" : "Client copy";
        return document(() -> {
            if (formId == 0 && (flags & CLIENT_LETTER) == CLIENT_LETTER)
                clientLetter();
            for (ReturnFile.Record r : person.forms)
                if (formId == 0 || r.id == formId)
                    record(formTitle(r), "Line", layouts.form(r.type), r,
                           r.type == PersonFields.T1_TYPE);
            if (formId == 0)
                for (ReturnFile.Record r : person.slips)
                    record(slipTitle(r), "Box", layouts.slip(r.type), r, false);
            if (formId == 0 && (flags & INVOICE) != 0)
                invoice();
        });
    }

    /** The condensed print: one PDF417 symbol for each barcode block of the person. */
    public byte[] condensed() throws IOException {
        heading = spouse ? "Condensed barcode print (spouse's return)" : "Condensed barcode print";
        return document(() -> {
            newPage();
            title("Condensed Barcode Print");
            if (person.barcodeBlocks.isEmpty())
                text(fonts.regular, 10, MARGIN, y, "This return holds no barcode data.");
            int n = 0;
            for (byte[] block : person.barcodeBlocks) {
                ++n;
                byte[][] m = symbol(block);
                float module = 1.0f;
                float h = m.length * module;
                if (y - h - 2 * ROW < BOTTOM) {
                    newPage();
                    title("Condensed Barcode Print (continued)");
                }
                text(fonts.regular, 8, MARGIN, y, "Block " + n + " of " + person.barcodeBlocks.size());
                y -= 2 * module + 10;
                drawMatrix(m, MARGIN + 10, y, module, module);
                y -= h + 2 * ROW;
            }
        });
    }

    private interface Content {
        void draw() throws IOException;
    }

    // A whole document in memory: its content, then the footer of every page. Null when the
    // content drew no page: a PDF without a page is no print.
    private byte[] document(Content content) throws IOException {
        try (PDDocument d = new PDDocument()) {
            doc = d;
            fonts = new Fonts(d);
            try {
                content.draw();
                finishPage();
                if (d.getNumberOfPages() == 0)
                    return null;
                footers();
                ByteArrayOutputStream bytes = new ByteArrayOutputStream();
                d.save(bytes);
                return bytes.toByteArray();
            } catch (Throwable fault) {
                abandonPage(fault);
                throw fault;
            }
        } finally {
            doc = null;
            out = null;
            fonts = null;
        }
    }

    // Closes the page a fault left open while its document is still open: closed after the
    // document, it fails on the document's closed buffers, and that failure would be told in
    // place of the fault.
    private void abandonPage(Throwable fault) {
        if (out == null)
            return;
        try {
            out.close();
        } catch (IOException | RuntimeException e) {
            fault.addSuppressed(e);
        }
        out = null;
    }

    /** The symbol of one block: rows of modules, 1 for a dark module, each row three high. */
    static byte[][] symbol(byte[] block) {
        PDF417 encoder = new PDF417();
        encoder.setCompaction(Compaction.BYTE);
        encoder.setEncoding(StandardCharsets.ISO_8859_1);
        // Wide rather than tall, so that a block fits the page's width and never turns.
        encoder.setDimensions(12, 2, 90, 3);
        try {
            // The block's bytes one for one as ISO-8859-1 characters; byte compaction keeps them.
            encoder.generateBarcodeLogic(new String(block, StandardCharsets.ISO_8859_1), 2);
        } catch (WriterException | IllegalArgumentException e) {
            throw new ReportException("a barcode block of " + block.length
                                      + " bytes cannot be drawn: " + e.getMessage(), e);
        }
        return encoder.getBarcodeMatrix().getScaledMatrix(1, 3);
    }

    private void drawMatrix(byte[][] m, float x0, float top, float mw, float mh)
            throws IOException {
        for (int r = 0; r < m.length; ++r) {
            int c = 0;
            while (c < m[r].length) {
                if (m[r][c] != 1) {
                    ++c;
                    continue;
                }
                int start = c;
                while (c < m[r].length && m[r][c] == 1)
                    ++c;
                // The matrix holds its rows bottom up.
                out.addRect(x0 + start * mw, top - (m.length - r) * mh, (c - start) * mw, mh);
            }
        }
        out.fill();
    }

    // ---- Forms and slips ----

    private String formTitle(ReturnFile.Record r) {
        InfoFileItem info = Layouts.formInfo(r.type);
        return withDescription(info != null ? info.name : ("Form " + r.type), layouts.form(r.type),
                               r);
    }

    private String slipTitle(ReturnFile.Record r) {
        String title = SlipTitles.of(r.type);
        return withDescription(title != null ? title : ("Slip " + r.type), layouts.slip(r.type),
                               r);
    }

    // The title with the text that names this one among several (payer, business, property),
    // as the return's lists show it.
    private static String withDescription(String title, FieldLayout[] fields, ReturnFile.Record r) {
        for (FieldLayout f : fields)
            if (f.kind == KIND_TEXT && f.has(FLAG_DESCRIPTION) && !r.text(f.id).trim().isEmpty())
                return title + " - " + r.text(f.id).trim();
        return title;
    }

    // The form's parts and lines that carry a value, in the form's order. The first part of the
    // T1, the taxpayer's identification, also shows the answers a page shows for 0 (married,
    // English).
    private List<Entry> entries(FieldLayout[] fields, ReturnFile.Record r, boolean isT1)
            throws IOException {
        List<Entry> entries = new ArrayList<>();
        String part = null;
        int parts = 0;
        for (FieldLayout f : fields) {
            if (f.section != null) {
                part = f.section;
                ++parts;
            }
            if (f.has(FLAG_HIDDEN))
                continue;
            boolean identification = isT1 && parts <= 1;
            String value = shown(f, r.values.get(f.id), identification);
            if (value.isEmpty())
                continue;
            if (part != null) {
                entries.add(new Entry(part));
                part = null;
            }
            entries.add(row(f.line, f.label, value));
        }
        return entries;
    }

    // A field's value as the return view shows it: a code field by the text of its value;
    // empty when the field carries none. A value stored with another kind than the field's (a
    // field an older table had) is left out, as the program leaves it out when it reads the
    // file.
    private String shown(FieldLayout f, Object v, boolean identification) {
        if (v == null)
            return "";
        switch (f.kind) {
        case KIND_MONEY:
            return v instanceof Double && Math.abs((Double) v) >= 0.009 ? money((Double) v) : "";
        case KIND_INTEGER: {
            if (!(v instanceof Integer))
                return "";
            int i = (Integer) v;
            // A switch reads as the tick a page shows: "Yes" when on, nothing when off.
            if (f.has(FLAG_TICK))
                return i != 0 ? "Yes" : "";
            // The value for no answer yet prints nothing: the list's blank entry, or else 0.
            String text = f.choiceText(i);
            if (i == 0 && !f.hasBlankChoice())
                return identification && text != null ? text : "";
            return text != null ? text : Integer.toString(i);
        }
        case KIND_BOOLEAN:
            return Boolean.TRUE.equals(v) ? "Yes" : "";
        case KIND_DATE:
            return v instanceof Long && (Long) v != 0
                       ? LocalDate.MIN.with(JulianFields.JULIAN_DAY, (Long) v).toString()
                       : "";
        case KIND_TEXT: {
            if (!(v instanceof String))
                return "";
            String s = ((String) v).trim();
            if (s.isEmpty())
                return "";
            if (f.has(FLAG_SECRET))
                return "********";
            return f.has(FLAG_SIN) ? maskedSin(s, fullSin()) : s;
        }
        default:
            return "";
        }
    }

    // A line laid out: the caption wraps in its column; the value stands at the right of the
    // caption's last row, or below it when it does not fit there.
    private Entry row(String line, String caption, String value) throws IOException {
        List<String> captionRows = wrap(fonts.regular, SIZE, caption, RIGHT - LABEL_X - AMOUNT_ROOM);
        String last = captionRows.get(captionRows.size() - 1);
        boolean beside = LABEL_X + width(fonts.regular, SIZE, last) + GAP
                             + width(fonts.regular, SIZE, value) <= RIGHT;
        List<String> valueRows = beside ? List.of(value)
                                        : wrap(fonts.regular, SIZE, value, RIGHT - LABEL_X - GAP);
        return new Entry(line, captionRows, valueRows, beside);
    }

    private void record(String title, String lineHead, FieldLayout[] fields, ReturnFile.Record r,
                        boolean isT1) throws IOException {
        List<Entry> entries = entries(fields, r, isT1);
        if (entries.isEmpty())
            entries.add(new Entry("", List.of("Nothing entered on this form."), List.of(), true));
        // A form starts on a new page when its title and first line do not fit on this one.
        List<String> titleRows = wrap(fonts.bold, TITLE_SIZE, title, RIGHT - MARGIN);
        if (out == null || !fits(titleHeight(titleRows) + together(entries, 0)))
            newPage();
        else
            y -= ROW * 0.5f;
        drawTitle(titleRows, lineHead);
        for (int i = 0; i < entries.size(); ++i) {
            if (!fits(together(entries, i))) {
                newPage();
                drawTitle(wrap(fonts.bold, TITLE_SIZE, title + " (continued)", RIGHT - MARGIN),
                          lineHead);
            }
            draw(entries.get(i));
        }
        y -= ROW;
    }

    // The height of the entry and of what must stand on its page with it: a heading keeps the
    // line after it.
    private static float together(List<Entry> entries, int i) {
        Entry e = entries.get(i);
        float h = e.height();
        if (e.heading != null && i + 1 < entries.size())
            h += entries.get(i + 1).height();
        return h;
    }

    private static float titleHeight(List<String> rows) {
        return rows.size() * TITLE_ROW + 4 + ROW + 6;
    }

    private void drawTitle(List<String> rows, String lineHead) throws IOException {
        for (String row : rows) {
            text(fonts.bold, TITLE_SIZE, MARGIN, y, row);
            y -= TITLE_ROW;
        }
        y -= 4;
        text(fonts.bold, 8, MARGIN, y, lineHead);
        text(fonts.bold, 8, LABEL_X, y, "Description");
        rightText(fonts.bold, 8, RIGHT, y, "Amount");
        y -= 4;
        out.setLineWidth(0.5f);
        out.moveTo(MARGIN, y);
        out.lineTo(RIGHT, y);
        out.stroke();
        y -= ROW - 2;
    }

    private void draw(Entry e) throws IOException {
        if (e.heading != null) {
            y -= ROW * 0.5f;
            text(fonts.bold, 9.5f, MARGIN, y, e.heading);
            y -= ROW;
            return;
        }
        if (e.line != null && !e.line.isEmpty())
            text(fonts.regular, SIZE, MARGIN, y, e.line);
        for (int i = 0; i < e.caption.size(); ++i) {
            text(fonts.regular, SIZE, LABEL_X, y, e.caption.get(i));
            if (e.valueBeside && i == e.caption.size() - 1 && !e.value.isEmpty())
                rightText(fonts.regular, SIZE, RIGHT, y, e.value.get(0));
            y -= ROW;
        }
        if (!e.valueBeside)
            for (String v : e.value) {
                rightText(fonts.regular, SIZE, RIGHT, y, v);
                y -= ROW;
            }
    }

    // ---- The client letter and the invoice ----

    private void clientLetter() throws IOException {
        newPage();
        title("Client Letter");
        text(fonts.regular, 11, MARGIN, y, "Dear " + (name.isEmpty() ? "client" : name) + ",");
        y -= 2 * ROW;
        text(fonts.regular, 10, MARGIN, y, "Your 2022 income tax and benefit return has been prepared.");
        y -= ROW;
        Double refund = t1Lines.get("48400");
        Double owing = t1Lines.get("48500");
        String result;
        if (refund != null && refund >= 0.009)
            result = "You can expect a refund of $" + money(refund) + ".";
        else if (owing != null && owing >= 0.009)
            result = "Your balance owing is $" + money(owing) + ", due by April 30, 2023.";
        else
            result = "You have no refund and no balance owing.";
        text(fonts.regular, 10, MARGIN, y, result);
        y -= 2 * ROW;
        text(fonts.bold, 10, MARGIN, y, "Result summary");
        y -= ROW;
        for (String[] s : SUMMARY) {
            Double v = t1Lines.get(s[0]);
            if (v == null || (Math.abs(v) < 0.009 && (s[0].equals("48400") || s[0].equals("48500"))))
                continue;
            draw(row(s[0], s[1], money(v)));
        }
        // The return starts on a page of its own.
        finishPage();
    }

    private void invoice() throws IOException {
        newPage();
        title("Invoice");
        text(fonts.regular, 10, MARGIN, y,
             "Preparation of the 2022 return of " + (name.isEmpty() ? "the client" : name));
        y -= 2 * ROW;
        for (ReturnFile.Record r : person.forms) {
            InfoFileItem info = Layouts.formInfo(r.type);
            Entry e = row(info != null ? info.shortCode : Integer.toString(r.type),
                          info != null ? info.name : "", "");
            if (!fits(e.height())) {
                newPage();
                title("Invoice (continued)");
            }
            draw(e);
        }
    }

    // ---- Pages ----

    private boolean fits(float height) {
        return y - height >= BOTTOM;
    }

    private void newPage() throws IOException {
        finishPage();
        PDPage page = new PDPage(PDRectangle.LETTER);
        doc.addPage(page);
        out = new PDPageContentStream(doc, page);
        outFont = null;
        y = TOP;
        if (header) {
            text(fonts.regular, 8, MARGIN, y, "Varnook 2022 - " + heading);
            y -= ROW + 6;
        }
    }

    // A page title, set smaller to stay on one row when long, and cut only past that.
    private void title(String title) throws IOException {
        String shown = fonts.drawable(fonts.bold, title);
        float size = 13;
        float room = RIGHT - MARGIN;
        while (size > 8 && width(fonts.bold, size, shown) > room)
            size -= 0.5f;
        while (shown.length() > 4 && width(fonts.bold, size, shown) > room)
            shown = shown.substring(0, shown.length() - 4) + "...";
        text(fonts.bold, size, MARGIN, y, shown);
        y -= 2 * ROW;
    }

    private void finishPage() throws IOException {
        if (out != null) {
            out.close();
            out = null;
        }
    }

    // Every page ends with the taxpayer's name, the SIN as the flags show it, and its number.
    private void footers() throws IOException {
        String shownSin = maskedSin(sin, fullSin());
        String who = (name.isEmpty() ? "(no name)" : name)
                     + (shownSin.isEmpty() ? "" : "     SIN " + shownSin);
        int count = doc.getNumberOfPages();
        int n = 0;
        for (PDPage page : doc.getPages()) {
            ++n;
            out = new PDPageContentStream(doc, page, PDPageContentStream.AppendMode.APPEND, true,
                                          true);
            outFont = null;
            out.setLineWidth(0.5f);
            out.moveTo(MARGIN, MARGIN + 10);
            out.lineTo(RIGHT, MARGIN + 10);
            out.stroke();
            text(fonts.regular, 8, MARGIN, MARGIN, who);
            rightText(fonts.regular, 8, RIGHT, MARGIN, "Page " + n + " of " + count);
            finishPage();
        }
    }

    // ---- Text ----

    private float width(PDFont font, float size, String s) {
        return fonts.width(font, size, fonts.drawable(font, s));
    }

    // The text in rows no wider than the room, broken between words, and inside a word only
    // when the word alone is wider.
    private List<String> wrap(PDFont font, float size, String text, float room) throws IOException {
        List<String> rows = new ArrayList<>();
        String rest = fonts.drawable(font, text).trim();
        while (!rest.isEmpty() && width(font, size, rest) > room) {
            int cut = rest.length();
            while (cut > 1 && width(font, size, rest.substring(0, cut)) > room)
                cut = rest.lastIndexOf(' ', cut - 1) > 0 ? rest.lastIndexOf(' ', cut - 1) : cut - 1;
            rows.add(rest.substring(0, cut).trim());
            rest = rest.substring(cut).trim();
        }
        if (!rest.isEmpty() || rows.isEmpty())
            rows.add(rest);
        return rows;
    }

    private void text(PDFont font, float size, float x, float atY, String s) throws IOException {
        out.beginText();
        if (font != outFont || size != outSize) {
            out.setFont(font, size);
            outFont = font;
            outSize = size;
        }
        out.newLineAtOffset(x, atY);
        out.showText(fonts.drawable(font, s));
        out.endText();
    }

    private void rightText(PDFont font, float size, float right, float atY, String s)
            throws IOException {
        text(font, size, right - width(font, size, s), atY, s);
    }
}
