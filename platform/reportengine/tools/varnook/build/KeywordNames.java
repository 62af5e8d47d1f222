package varnook.build;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Enumeration;
import java.util.jar.JarEntry;
import java.util.jar.JarFile;
import java.util.jar.JarOutputStream;
import org.objectweb.asm.ClassReader;
import org.objectweb.asm.ClassVisitor;
import org.objectweb.asm.ClassWriter;
import org.objectweb.asm.MethodVisitor;
import org.objectweb.asm.Opcodes;

/**
 * Gives the engine class the method names the program looks up, which are Java keywords:
 * every method "kw_NAME" of a/b/gs becomes "NAME", calls to it included.
 *
 * <pre>KeywordNames IN.jar OUT.jar [VARIANTS_DIR]</pre>
 *
 * With VARIANTS_DIR, it also writes, for each method the program looks up, a copy of the
 * renamed class without that method (VARIANTS_DIR/NAME_DESCRIPTOR/a/b/gs.class), for tests of
 * an engine that lacks it.
 */
public final class KeywordNames {
    private static final String ENGINE = "a/b/gs.class";
    private static final String OWNER = "a/b/gs";
    private static final String PREFIX = "kw_";

    // Every method the program looks up, as name and descriptor.
    private static final String[][] LOOKED_UP = {
        {"<init>", "()V"}, {"if", "(Ljava/lang/String;)V"}, {"a", "(Ljava/lang/String;)V"},
        {"a", "([B)V"}, {"a", "()Ljava/lang/String;"}, {"if", "(I)V"}, {"if", "([B)I"},
        {"a", "(II)I"}, {"if", "()V"}, {"int", "()V"}, {"new", "()V"}, {"for", "()V"},
        {"a", "(I)V"},
    };

    private static String rename(String owner, String name) {
        return OWNER.equals(owner) && name.startsWith(PREFIX) ? name.substring(PREFIX.length())
                                                              : name;
    }

    static byte[] renamed(byte[] in, String dropName, String dropDesc) {
        ClassReader reader = new ClassReader(in);
        ClassWriter writer = new ClassWriter(0);
        reader.accept(new ClassVisitor(Opcodes.ASM9, writer) {
            @Override
            public MethodVisitor visitMethod(int access, String name, String desc, String sig,
                                             String[] exceptions) {
                String newName = rename(OWNER, name);
                if (newName.equals(dropName) && desc.equals(dropDesc))
                    return null;
                MethodVisitor mv = super.visitMethod(access, newName, desc, sig, exceptions);
                return new MethodVisitor(Opcodes.ASM9, mv) {
                    @Override
                    public void visitMethodInsn(int op, String owner, String n, String d,
                                                boolean itf) {
                        super.visitMethodInsn(op, owner, rename(owner, n), d, itf);
                    }
                };
            }
        }, 0);
        return writer.toByteArray();
    }

    private static byte[] readAll(InputStream in) throws IOException {
        ByteArrayOutputStream b = new ByteArrayOutputStream();
        in.transferTo(b);
        return b.toByteArray();
    }

    public static void main(String[] args) throws IOException {
        if (args.length < 2) {
            System.err.println("usage: KeywordNames IN.jar OUT.jar [VARIANTS_DIR]");
            System.exit(2);
        }
        byte[] engine = null;
        Path out = Paths.get(args[1]);
        Files.createDirectories(out.toAbsolutePath().getParent());
        Path tmp = Paths.get(args[1] + ".tmp");
        try (JarFile jar = new JarFile(args[0]);
             JarOutputStream jout = new JarOutputStream(Files.newOutputStream(tmp))) {
            for (Enumeration<JarEntry> e = jar.entries(); e.hasMoreElements();) {
                JarEntry entry = e.nextElement();
                if (entry.isDirectory())
                    continue;
                byte[] bytes;
                try (InputStream in = jar.getInputStream(entry)) {
                    bytes = readAll(in);
                }
                if (entry.getName().equals(ENGINE)) {
                    engine = bytes;
                    bytes = renamed(bytes, null, null);
                }
                jout.putNextEntry(new JarEntry(entry.getName()));
                jout.write(bytes);
                jout.closeEntry();
            }
        }
        if (engine == null) {
            Files.deleteIfExists(tmp);
            System.err.println("KeywordNames: " + args[0] + " has no " + ENGINE);
            System.exit(1);
        }
        Files.move(tmp, out, java.nio.file.StandardCopyOption.REPLACE_EXISTING);

        if (args.length > 2) {
            for (String[] m : LOOKED_UP) {
                String dir = m[0].replace("<", "").replace(">", "") + "_"
                             + m[1].replaceAll("[^A-Za-z0-9]", "_");
                Path file = Paths.get(args[2], dir, "a", "b", "gs.class");
                Files.createDirectories(file.getParent());
                try (OutputStream o = Files.newOutputStream(file)) {
                    o.write(renamed(engine, m[0], m[1]));
                }
            }
        }
    }
}
