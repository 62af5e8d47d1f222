package varnook.report;

import static varnook.makereport.ReturnFileFormat.*;

import java.io.ByteArrayInputStream;
import java.io.DataInputStream;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import varnook.makereport.Layouts;
import varnook.makereport.SlipTitles;
import varnook.makereport.TaxFormType;

/**
 * A saved return file, read as far as the print needs: each person's forms and slips with their
 * field values, and the barcode blocks. Big-endian, as the program writes it; the versions and
 * limits are the program's own (ReturnFileFormat, written at build time).
 */
public final class ReturnFile {
    /** One form, slip or note record with its field values by id. */
    public static final class Record {
        public final int type;
        public final int id;
        /** Each value as its kind reads: String, Integer, Boolean, Double or Long (a day). */
        public final Map<Integer, Object> values = new HashMap<>();

        Record(int type, int id) {
            this.type = type;
            this.id = id;
        }

        public double money(int field) {
            Object v = values.get(field);
            return v instanceof Double ? (Double) v : 0.0;
        }

        public String text(int field) {
            Object v = values.get(field);
            return v instanceof String ? (String) v : "";
        }
    }

    /** One person block. */
    public static final class Person {
        public int version;
        public int taxYear;
        public int province;
        public final List<Record> forms = new ArrayList<>();
        public final List<Record> slips = new ArrayList<>();
        public final List<byte[]> barcodeBlocks = new ArrayList<>();

        public boolean isEmpty() {
            return province == 0 && forms.isEmpty();
        }
    }

    public final Person main;
    /** Null when the file has no second person block, or it could not be read. */
    public final Person spouse;
    /** Why the second person block could not be read; null when it was, or there is none. */
    public final String spouseFault;

    private ReturnFile(Person main, Person spouse, String spouseFault) {
        this.main = main;
        this.spouse = spouse;
        this.spouseFault = spouseFault;
    }

    public static ReturnFile read(Path path, Layouts layouts) throws IOException {
        byte[] bytes = Files.readAllBytes(path);
        DataInputStream in = new DataInputStream(new ByteArrayInputStream(bytes));
        Person main = readPerson(in, layouts);
        if (main.province == 0 || in.available() == 0)
            return new ReturnFile(main, null, null);
        // A damaged spouse block does not keep the main taxpayer's return from printing.
        try {
            return new ReturnFile(main, readPerson(in, layouts), null);
        } catch (IOException | ReportException e) {
            return new ReturnFile(main, null, e.getMessage());
        }
    }

    private static Person readPerson(DataInputStream in, Layouts layouts) throws IOException {
        try {
            return readBlock(in, layouts);
        } catch (java.io.EOFException e) {
            throw new IOException("damaged return file: it ends inside a person's part", e);
        }
    }

    private static boolean dropped(int type, int taxYear) {
        for (int t : taxYear > 2007 ? DROPPED_FORMS : DROPPED_FORMS_UNTIL_2007)
            if (t == type)
                return true;
        return false;
    }

    private static Person readBlock(DataInputStream in, Layouts layouts) throws IOException {
        Person p = new Person();
        int v = in.readInt();
        p.taxYear = in.readInt();
        if ((v >>> 16) != 1 || v > FILE_VERSION)
            throw new IOException("not a return file of a version this engine reads: " + v);
        p.version = v;
        if (v >= WITH_MARKER)
            in.readInt();
        if (v >= WITH_RESERVED)
            in.readInt();
        int slots = in.readInt();
        check(slots >= 0 && slots <= MAX_RESERVED_SLOTS, "reserved area");
        for (int i = 0; i < slots; ++i) {
            in.readInt();
            readText(in, MAX_SLOT_TEXT);
        }
        in.readInt(); // next id
        p.province = in.readInt();

        int count = in.readInt();
        check(count >= 0 && count <= MAX_RECORDS, "form count");
        boolean summarySeen = false;
        for (int i = 0; i < count; ++i) {
            int type = in.readInt();
            int id = 0;
            if (v >= WITH_FORM_IDS) {
                id = in.readInt();
                in.readInt(); // shared id
            }
            // The records the program drops when it opens the file are not printed either.
            boolean drop = dropped(type, p.taxYear) || (type == SUMMARY_FORM && summarySeen);
            summarySeen = summarySeen || type == SUMMARY_FORM;
            if (!drop && layouts.form(type) == null)
                throw new ReportException("the engine has no layout for form type " + type
                                          + formName(type));
            Record r = new Record(type, id);
            readBody(in, r, layouts.formFrame(type));
            if (!drop)
                p.forms.add(r);
        }
        count = in.readInt();
        check(count >= 0 && count <= MAX_RECORDS, "slip count");
        for (int i = 0; i < count; ++i) {
            int type = in.readInt();
            int id = in.readInt();
            if (v >= WITH_SLIP_SHARED_IDS)
                in.readInt();
            if (layouts.slip(type) == null)
                throw new ReportException("the engine has no layout for slip type " + type
                                          + (SlipTitles.of(type) != null
                                                 ? " (" + SlipTitles.of(type) + ")"
                                                 : ""));
            Record r = new Record(type, id);
            readBody(in, r, layouts.slipFrame(type));
            p.slips.add(r);
        }
        if (v >= WITH_NOTES) {
            count = in.readInt();
            check(count >= 0 && count <= MAX_RECORDS, "note count");
            for (int i = 0; i < count; ++i) {
                in.readInt();
                Record r = new Record(0, in.readInt());
                readBody(in, r, new int[] {0, 0});
            }
        }
        if (v >= WITH_BARCODE) {
            readMarker(in);
            readBarcode(in, p);
            readMarker(in);
        }
        return p;
    }

    private static String formName(int type) {
        varnook.makereport.InfoFileItem info = TaxFormType.getFormTypeInfo(type);
        return info != null ? " (" + info.name + ")" : "";
    }

    // The barcode section: 0 when the return has no barcode data, else the T1 block with its
    // length, then the number of statement blocks and each with its length.
    private static void readBarcode(DataInputStream in, Person p) throws IOException {
        int length = in.readInt();
        if (length < 1)
            return;
        p.barcodeBlocks.add(readBarcodeBlock(in, length));
        int count = in.readInt();
        if (count < 1)
            return;
        check(count <= MAX_RECORDS && p.version >= WITH_BLOCK_LENGTHS, "barcode blocks");
        for (int i = 0; i < count; ++i)
            p.barcodeBlocks.add(readBarcodeBlock(in, in.readInt()));
    }

    private static byte[] readBarcodeBlock(DataInputStream in, int length) throws IOException {
        check(length >= 0 && length <= in.available(), "barcode block");
        byte[] block = new byte[length];
        in.readFully(block);
        return block;
    }

    private static void readMarker(DataInputStream in) throws IOException {
        for (int i = 0; i < MARKER_LENGTH; ++i)
            check(in.readByte() == MARKER_BYTE, "barcode marker");
    }

    private static void readBody(DataInputStream in, Record r, int[] frame) throws IOException {
        in.readFully(new byte[frame[0]]);
        in.readByte(); // auto-fill mark
        int count = in.readInt();
        check(count >= 0 && count <= MAX_FIELDS, "field count");
        for (int i = 0; i < count; ++i) {
            int id = in.readInt();
            int kind = in.readByte();
            Object value;
            if (kind == KIND_TEXT) {
                value = readText(in, MAX_FIELD_TEXT);
            } else if (kind == KIND_INTEGER) {
                value = in.readInt();
            } else if (kind == KIND_BOOLEAN) {
                value = in.readByte() != 0;
            } else if (kind == KIND_MONEY) {
                double d = in.readDouble();
                value = Double.isFinite(d) ? d : 0.0;
            } else if (kind == KIND_DATE) {
                value = in.readLong(); // Julian day, 0 for none
            } else {
                throw new IOException("damaged return file: a field of an unknown kind " + kind);
            }
            r.values.put(id, value);
        }
        in.readFully(new byte[frame[1]]);
    }

    private static String readText(DataInputStream in, int max) throws IOException {
        int n = in.readInt();
        check(n >= 0 && n <= max && n <= in.available(), "text length");
        byte[] b = new byte[n];
        in.readFully(b);
        return new String(b, StandardCharsets.UTF_8);
    }

    private static void check(boolean ok, String what) throws IOException {
        if (!ok)
            throw new IOException("damaged return file: " + what);
    }
}
