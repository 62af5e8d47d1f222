package varnook.makereport;

/** One row of the form type table: the type number, short code, name and layout file. */
public class InfoFileItem {
    public final int nFormType;
    public final String shortCode;
    public final String name;
    public final String layoutFile;

    public InfoFileItem(int nFormType, String shortCode, String name, String layoutFile) {
        this.nFormType = nFormType;
        this.shortCode = shortCode;
        this.name = name;
        this.layoutFile = layoutFile;
    }
}
