package varnook.makereport;

import java.lang.reflect.Field;
import java.lang.reflect.Modifier;
import java.util.HashMap;
import java.util.Map;

/**
 * The layouts the program wrote for its forms and slips, found by type number through the
 * constants of the type files.
 */
public final class Layouts {
    private final Map<Integer, FieldLayout[]> forms = new HashMap<>();
    private final Map<Integer, FieldLayout[]> slips = new HashMap<>();
    // Bytes a class writes before and after the fields of its body.
    private final Map<Integer, int[]> formFrames = new HashMap<>();
    private final Map<Integer, int[]> slipFrames = new HashMap<>();

    public Layouts() {
        collect(TaxFormType.class, forms, formFrames);
        collect(SlipDataType.class, slips, slipFrames);
    }

    private static void collect(Class<?> types, Map<Integer, FieldLayout[]> into,
                                Map<Integer, int[]> frames) {
        for (Field f : types.getDeclaredFields()) {
            if (!Modifier.isStatic(f.getModifiers()) || f.getType() != int.class
                    || !f.getName().startsWith("CONST_"))
                continue;
            String id = f.getName().substring("CONST_".length());
            try {
                f.setAccessible(true);
                int type = f.getInt(null);
                Class<?> layout = Class.forName("varnook.makereport." + id);
                into.put(type, (FieldLayout[]) layout.getField("FIELDS").get(null));
                frames.put(type, new int[] {layout.getField("BODY_LEAD").getInt(null),
                                            layout.getField("BODY_TRAIL").getInt(null)});
            } catch (ReflectiveOperationException e) {
                // A row whose form writes no layout: a record of it is not printed, and the
                // reader says so.
            }
        }
    }

    /** The fields of a form type, or null when the program wrote none for it. */
    public FieldLayout[] form(int type) {
        return forms.get(type);
    }

    public FieldLayout[] slip(int type) {
        return slips.get(type);
    }

    private static final int[] NO_FRAME = {0, 0};

    /** The bytes before and after the fields in a form's body. */
    public int[] formFrame(int type) {
        return formFrames.getOrDefault(type, NO_FRAME);
    }

    public int[] slipFrame(int type) {
        return slipFrames.getOrDefault(type, NO_FRAME);
    }

    public static InfoFileItem formInfo(int type) {
        return TaxFormType.getFormTypeInfo(type);
    }
}
