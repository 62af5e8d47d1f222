package varnook.report;

import com.google.zxing.WriterException;
import com.google.zxing.pdf417.encoder.Compaction;
import com.google.zxing.pdf417.encoder.PDF417;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import org.apache.pdfbox.pdmodel.PDDocument;
import org.apache.pdfbox.pdmodel.PDPage;
import org.apache.pdfbox.pdmodel.PDPageContentStream;
import org.apache.pdfbox.pdmodel.common.PDRectangle;
import org.apache.pdfbox.pdmodel.font.PDFont;
import org.apache.pdfbox.pdmodel.font.PDType1Font;
import varnook.makereport.FieldLayout;
import varnook.makereport.InfoFileItem;
import varnook.makereport.Layouts;
import varnook.makereport.PersonFields;

/** Draws one person of a return file into a PDF: the client copy or the condensed print. */
public final class Report {
    // Print flags.
    public static final int CLIENT_LETTER = 0x04 | 0x20;
    public static final int INVOICE = 0x08;
    public static final int FULL_SIN = 0x10;

    private static final float MARGIN = 40f;
    private static final float ROW = 13f;
    private static final PDFont FONT = PDType1Font.HELVETICA;
    private static final PDFont BOLD = PDType1Font.HELVETICA_BOLD;

    // The figures of the result summary, by CRA line.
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
    private final java.util.Map<String, Double> t1Lines = new java.util.HashMap<>();

    private PDDocument doc;
    private PDPageContentStream out;
    private float y;
    private int pageNumber;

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
                if (f.kind == FieldLayout.MONEY && !f.line.isEmpty()) {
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

    // Helvetica of the PDF standard fonts draws WinAnsi only: anything else prints as '?'.
    private static String printable(String s) {
        StringBuilder b = new StringBuilder(s.length());
        for (int i = 0; i < s.length(); ++i) {
            char c = s.charAt(i);
            if (c == '\t' || c == '\n' || c == '\r')
                b.append(' ');
            else if (c < 0x20 || (c > 0x7e && c < 0xa0) || c > 0xff)
                b.append('?');
            else
                b.append(c);
        }
        return b.toString();
    }

    /** The client copy: every form of the person in order, or the one form with that id. */
    public void writeClientCopy(Path pdf, int formId) throws IOException {
        List<ReturnFile.Record> forms = new ArrayList<>();
        for (ReturnFile.Record r : person.forms)
            if (formId == 0 || r.id == formId)
                forms.add(r);
        if (forms.isEmpty())
            throw new IOException("no form with id " + formId);
        try (PDDocument d = new PDDocument()) {
            doc = d;
            if (formId == 0 && (flags & CLIENT_LETTER) == CLIENT_LETTER)
                clientLetter();
            for (ReturnFile.Record r : forms)
                form(r);
            if (formId == 0 && (flags & INVOICE) != 0)
                invoice(forms);
            finishPage();
            d.save(pdf.toFile());
        } finally {
            doc = null;
            out = null;
        }
    }

    /** The condensed print: one PDF417 symbol for each barcode block of the person. */
    public void writeCondensed(Path pdf) throws IOException {
        try (PDDocument d = new PDDocument()) {
            doc = d;
            newPage("Condensed Barcode Print");
            if (person.barcodeBlocks.isEmpty())
                text(FONT, 10, MARGIN, "This return holds no barcode data.");
            int n = 0;
            for (byte[] block : person.barcodeBlocks) {
                ++n;
                byte[][] m = symbol(block);
                float module = 1.0f;
                float h = m.length * module;
                if (y - h - 2 * ROW < MARGIN) {
                    finishPage();
                    newPage("Condensed Barcode Print (continued)");
                }
                text(FONT, 8, MARGIN, "Block " + n + " of " + person.barcodeBlocks.size());
                y -= 2 * module + 10;
                drawMatrix(m, MARGIN + 10, y, module, module);
                y -= h + 2 * ROW;
            }
            finishPage();
            d.save(pdf.toFile());
        } finally {
            doc = null;
            out = null;
        }
    }

    /** The symbol of one block: rows of modules, 1 for a dark module, each row three high. */
    static byte[][] symbol(byte[] block) throws IOException {
        PDF417 encoder = new PDF417();
        encoder.setCompaction(Compaction.BYTE);
        encoder.setEncoding(StandardCharsets.ISO_8859_1);
        // Wide rather than tall, so that a block fits the page's width and never turns.
        encoder.setDimensions(12, 2, 90, 3);
        try {
            // The block's bytes one for one as ISO-8859-1 characters; byte compaction keeps them.
            encoder.generateBarcodeLogic(new String(block, StandardCharsets.ISO_8859_1), 2);
        } catch (WriterException | IllegalArgumentException e) {
            throw new IOException("barcode block cannot be drawn: " + e.getMessage(), e);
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

    private void form(ReturnFile.Record r) throws IOException {
        InfoFileItem info = Layouts.formInfo(r.type);
        String title = info != null ? info.name : ("Form " + r.type);
        finishPage();
        newPage(title);
        FieldLayout[] fields = layouts.form(r.type);
        text(BOLD, 9, MARGIN, "Line");
        text(BOLD, 9, MARGIN + 50, "Description");
        rightText(BOLD, 9, PDRectangle.LETTER.getWidth() - MARGIN, "Amount");
        y -= ROW;
        int printed = 0;
        if (fields != null) {
            for (FieldLayout f : fields) {
                if ((f.flags & FieldLayout.HIDDEN) != 0 || !r.values.containsKey(f.id))
                    continue;
                String value = value(f, r.values.get(f.id));
                if (value.isEmpty())
                    continue;
                row(f.line, f.label.isEmpty() ? ("Field " + f.id) : f.label, value);
                ++printed;
            }
        }
        if (printed == 0)
            text(FONT, 9, MARGIN + 50, "Nothing entered on this form.");
        y -= ROW;
        summary();
    }

    private String value(FieldLayout f, Object v) {
        switch (f.kind) {
        case FieldLayout.MONEY: {
            double d = ((Number) v).doubleValue();
            return Math.abs(d) < 0.009 ? "" : money(d);
        }
        case FieldLayout.INTEGER: {
            int i = ((Number) v).intValue();
            return i == 0 ? "" : Integer.toString(i);
        }
        case FieldLayout.BOOLEAN:
            return Boolean.TRUE.equals(v) ? "Yes" : "";
        case FieldLayout.DATE: {
            long jd = ((Number) v).longValue();
            return jd == 0 ? "" : java.time.LocalDate.MIN.with(java.time.temporal.JulianFields.JULIAN_DAY, jd).toString();
        }
        default: {
            String s = v.toString().trim();
            boolean sinField = f.label.toLowerCase(Locale.ROOT).contains("social insurance");
            if ((f.flags & FieldLayout.SECRET) != 0)
                return s.isEmpty() ? "" : "********";
            return sinField ? maskedSin(s, (flags & FULL_SIN) != 0) : s;
        }
        }
    }

    private void row(String line, String label, String value) throws IOException {
        if (y < MARGIN + 120) {
            finishPage();
            newPage("(continued)");
        }
        float right = PDRectangle.LETTER.getWidth() - MARGIN;
        text(FONT, 9, MARGIN, line);
        String l = printable(label);
        float maxLabel = right - (MARGIN + 50) - 110;
        while (l.length() > 4 && FONT.getStringWidth(l) / 1000f * 9 > maxLabel)
            l = l.substring(0, l.length() - 4) + "...";
        text(FONT, 9, MARGIN + 50, l);
        rightText(FONT, 9, right, value);
        y -= ROW;
    }

    private void summary() throws IOException {
        text(BOLD, 10, MARGIN, "Result summary");
        y -= ROW;
        for (String[] s : SUMMARY) {
            Double v = t1Lines.get(s[0]);
            if (v == null || (Math.abs(v) < 0.009 && (s[0].equals("48400") || s[0].equals("48500"))))
                continue;
            row(s[0], s[1], money(v));
        }
    }

    private void clientLetter() throws IOException {
        newPage("Client Letter");
        text(FONT, 11, MARGIN, "Dear " + (name.isEmpty() ? "client" : name) + ",");
        y -= 2 * ROW;
        text(FONT, 10, MARGIN, "Your 2022 income tax and benefit return has been prepared.");
        y -= ROW;
        Double refund = t1Lines.get("48400");
        Double owing = t1Lines.get("48500");
        if (refund != null && refund >= 0.009)
            text(FONT, 10, MARGIN, "You can expect a refund of $" + money(refund) + ".");
        else if (owing != null && owing >= 0.009)
            text(FONT, 10, MARGIN, "Your balance owing is $" + money(owing)
                                   + ", due by April 30, 2023.");
        else
            text(FONT, 10, MARGIN, "You have no refund and no balance owing.");
        y -= 2 * ROW;
        summary();
    }

    private void invoice(List<ReturnFile.Record> forms) throws IOException {
        finishPage();
        newPage("Invoice");
        text(FONT, 10, MARGIN, "Preparation of the 2022 return of " + (name.isEmpty() ? "the client" : name));
        y -= 2 * ROW;
        for (ReturnFile.Record r : forms) {
            InfoFileItem info = Layouts.formInfo(r.type);
            row(info != null ? info.shortCode : Integer.toString(r.type),
                info != null ? info.name : "", "");
        }
    }

    private void newPage(String title) throws IOException {
        PDPage page = new PDPage(PDRectangle.LETTER);
        doc.addPage(page);
        out = new PDPageContentStream(doc, page);
        ++pageNumber;
        y = PDRectangle.LETTER.getHeight() - MARGIN;
        if (header) {
            text(FONT, 8, MARGIN, "Varnook 2022 - " + (spouse ? "Spouse's return" : "Client copy"));
            rightText(FONT, 8, PDRectangle.LETTER.getWidth() - MARGIN, "Page " + pageNumber);
            y -= ROW;
        }
        // A long form name is set smaller to stay on the page, and cut only past that.
        float width = PDRectangle.LETTER.getWidth() - 2 * MARGIN;
        String shown = printable(title);
        float size = 13;
        while (size > 8 && BOLD.getStringWidth(shown) / 1000f * size > width)
            size -= 0.5f;
        while (shown.length() > 4 && BOLD.getStringWidth(shown) / 1000f * size > width)
            shown = shown.substring(0, shown.length() - 4) + "...";
        text(BOLD, size, MARGIN, shown);
        y -= ROW + 4;
        String who = "Taxpayer: " + (name.isEmpty() ? "(no name)" : name);
        String shownSin = maskedSin(sin, (flags & FULL_SIN) != 0);
        text(FONT, 10, MARGIN, who);
        if (!shownSin.isEmpty())
            rightText(FONT, 10, PDRectangle.LETTER.getWidth() - MARGIN, "SIN: " + shownSin);
        y -= ROW;
        out.moveTo(MARGIN, y + 4);
        out.lineTo(PDRectangle.LETTER.getWidth() - MARGIN, y + 4);
        out.stroke();
        y -= ROW;
    }

    private void finishPage() throws IOException {
        if (out != null) {
            out.close();
            out = null;
        }
    }

    private void text(PDFont font, float size, float x, String s) throws IOException {
        out.beginText();
        out.setFont(font, size);
        out.newLineAtOffset(x, y);
        out.showText(printable(s));
        out.endText();
    }

    private void rightText(PDFont font, float size, float right, String s) throws IOException {
        String p = printable(s);
        text(font, size, right - font.getStringWidth(p) / 1000f * size, p);
    }
}
