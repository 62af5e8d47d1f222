package varnook.makereport;

/**
 * One field of a form's or slip's table, as the program declares it: its kind and flags are
 * the codes of ReturnFileFormat.
 */
public final class FieldLayout {
    public final int id;
    public final int kind;
    public final String line;
    public final String label;
    public final int flags;
    /** The heading of the part of the form this field begins; null when it continues one. */
    public final String section;
    /** The values of a code field with their texts; null for other fields. */
    public final Choice[] choices;

    public FieldLayout(int id, int kind, String line, String label, int flags, String section,
                       Choice[] choices) {
        this.id = id;
        this.kind = kind;
        this.line = line;
        this.label = label;
        this.flags = flags;
        this.section = section;
        this.choices = choices;
    }

    public boolean has(int flag) {
        return (flags & flag) != 0;
    }

    /**
     * Whether the code field's list names its own value for no answer yet, by an entry without
     * text; without one, 0 is that value.
     */
    public boolean hasBlankChoice() {
        if (choices != null)
            for (Choice c : choices)
                if (c.text.isEmpty())
                    return true;
        return false;
    }

    /** The text of a code field's value; null when the field has no text for it. */
    public String choiceText(int value) {
        if (choices != null)
            for (Choice c : choices)
                if (c.value == value)
                    return c.text;
        return null;
    }
}
