package varnook.makereport;

/** One value of a code field and the text a user picks it by. */
public final class Choice {
    public final int value;
    public final String text;

    public Choice(int value, String text) {
        this.value = value;
        this.text = text;
    }
}
