package varnook.report;

import java.io.ByteArrayInputStream;
import java.io.DataInputStream;
import java.io.EOFException;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import varnook.makereport.Layouts;

/**
 * A saved return file, read as far as the print needs: each person's forms and slips with their
 * field values, and the barcode blocks. Big-endian, as the program writes it.
 */
public final class ReturnFile {
    public static final int FILE_VERSION = 66080;

    // Version thresholds of a person block.
    private static final int WITH_NOTES = 65716;
    private static final int WITH_BARCODE = 65777;
    private static final int WITH_FORM_IDS = 65856;
    private static final int WITH_SLIP_SHARED_IDS = 65857;
    private static final int WITH_RESERVED = 65866;
    private static final int WITH_MARKER = 65989;
    private static final int WITH_BLOCK_LENGTHS = 66064;

    // No person holds more records, fields or bytes of one thing than these; more is damage.
    private static final int MAX_RECORDS = 5000;
    private static final int MAX_FIELDS = 100000;
    private static final int MAX_TEXT = 16 * 1024 * 1024;

    /** One form, slip or note record with its field values by id. */
    public static final class Record {
        public final int type;
        public final int id;
        public final Map<Integer, Object> values = new HashMap<>();

        Record(int type, int id) {
            this.type = type;
            this.id = id;
        }

        public double money(int field) {
            Object v = values.get(field);
            return v instanceof Number ? ((Number) v).doubleValue() : 0.0;
        }

        public String text(int field) {
            Object v = values.get(field);
            return v instanceof String ? (String) v : "";
        }
    }

    /** One person block. */
    public static final class Person {
        public int version;
        public int province;
        public final List<Record> forms = new ArrayList<>();
        public final List<Record> slips = new ArrayList<>();
        public final List<byte[]> barcodeBlocks = new ArrayList<>();

        public boolean isEmpty() {
            return province == 0 && forms.isEmpty();
        }
    }

    public final Person main;
    /** Null when the file has no second person block. */
    public final Person spouse;

    private ReturnFile(Person main, Person spouse) {
        this.main = main;
        this.spouse = spouse;
    }

    public static ReturnFile read(Path path, Layouts layouts) throws IOException {
        byte[] bytes = Files.readAllBytes(path);
        DataInputStream in = new DataInputStream(new ByteArrayInputStream(bytes));
        Person main = readPerson(in, layouts);
        Person spouse = null;
        if (in.available() > 0) {
            try {
                spouse = readPerson(in, layouts);
            } catch (EOFException e) {
                spouse = null;
            }
        }
        return new ReturnFile(main, spouse);
    }

    private static Person readPerson(DataInputStream in, Layouts layouts) throws IOException {
        Person p = new Person();
        int v = in.readInt();
        in.readInt(); // tax year
        if ((v >>> 16) != 1 || v > FILE_VERSION)
            throw new IOException("not a return file of a version this engine reads: " + v);
        p.version = v;
        if (v >= WITH_MARKER)
            in.readInt();
        if (v >= WITH_RESERVED)
            in.readInt();
        int slots = in.readInt();
        check(slots >= 0 && slots <= 64, "reserved area");
        for (int i = 0; i < slots; ++i) {
            in.readInt();
            readText(in);
        }
        in.readInt(); // next id
        p.province = in.readInt();

        int count = in.readInt();
        check(count >= 0 && count <= MAX_RECORDS, "form count");
        for (int i = 0; i < count; ++i) {
            int type = in.readInt();
            int id = 0;
            if (v >= WITH_FORM_IDS) {
                id = in.readInt();
                in.readInt(); // shared id
            }
            Record r = new Record(type, id);
            readBody(in, r, layouts.formFrame(type));
            p.forms.add(r);
        }
        count = in.readInt();
        check(count >= 0 && count <= MAX_RECORDS, "slip count");
        for (int i = 0; i < count; ++i) {
            int type = in.readInt();
            int id = in.readInt();
            if (v >= WITH_SLIP_SHARED_IDS)
                in.readInt();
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

    // The barcode section: 0 when the return has no barcode data, else the T1 block with its
    // length, then the number of statement blocks and each with its length.
    private static void readBarcode(DataInputStream in, Person p) throws IOException {
        int length = in.readInt();
        if (length < 1)
            return;
        check(length <= MAX_TEXT, "barcode section");
        byte[] t1 = new byte[length];
        in.readFully(t1);
        p.barcodeBlocks.add(t1);
        int count = in.readInt();
        if (count < 1)
            return;
        check(count <= MAX_RECORDS && p.version >= WITH_BLOCK_LENGTHS, "barcode blocks");
        for (int i = 0; i < count; ++i) {
            int m = in.readInt();
            check(m >= 0 && m <= MAX_TEXT, "barcode block");
            byte[] block = new byte[m];
            in.readFully(block);
            p.barcodeBlocks.add(block);
        }
    }

    private static void readMarker(DataInputStream in) throws IOException {
        for (int i = 0; i < 8; ++i)
            check(in.readByte() == 0x62, "barcode marker");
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
            switch (kind) {
            case 0:
                value = readText(in);
                break;
            case 1:
                value = in.readInt();
                break;
            case 2:
                value = in.readByte() != 0;
                break;
            case 3: {
                double d = in.readDouble();
                value = Double.isFinite(d) ? d : 0.0;
                break;
            }
            case 4:
                value = in.readLong(); // Julian day, 0 for none
                break;
            default:
                throw new IOException("field of an unknown kind " + kind);
            }
            r.values.put(id, value);
        }
        in.readFully(new byte[frame[1]]);
    }

    private static String readText(DataInputStream in) throws IOException {
        int n = in.readInt();
        check(n >= 0 && n <= MAX_TEXT, "text length");
        byte[] b = new byte[n];
        in.readFully(b);
        return new String(b, StandardCharsets.UTF_8);
    }

    private static void check(boolean ok, String what) throws IOException {
        if (!ok)
            throw new IOException("damaged return file: " + what);
    }
}
