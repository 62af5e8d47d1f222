package varnook.makereport;

/** One field of a form's or slip's table, as the program declares it. */
public final class FieldLayout {
    public static final int TEXT = 0;
    public static final int INTEGER = 1;
    public static final int BOOLEAN = 2;
    public static final int MONEY = 3;
    public static final int DATE = 4;

    public static final int HIDDEN = 4;
    public static final int SECRET = 16;

    public final int id;
    public final int kind;
    public final String line;
    public final String label;
    public final int flags;

    public FieldLayout(int id, int kind, String line, String label, int flags) {
        this.id = id;
        this.kind = kind;
        this.line = line;
        this.label = label;
        this.flags = flags;
    }
}
