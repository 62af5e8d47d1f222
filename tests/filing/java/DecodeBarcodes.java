import com.google.zxing.BinaryBitmap;
import com.google.zxing.DecodeHintType;
import com.google.zxing.NotFoundException;
import com.google.zxing.Result;
import com.google.zxing.ResultPoint;
import com.google.zxing.client.j2se.BufferedImageLuminanceSource;
import com.google.zxing.common.HybridBinarizer;
import com.google.zxing.pdf417.PDF417Reader;
import java.awt.image.BufferedImage;
import java.io.File;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.EnumMap;
import java.util.List;
import java.util.Map;
import org.apache.pdfbox.pdmodel.PDDocument;
import org.apache.pdfbox.rendering.ImageType;
import org.apache.pdfbox.rendering.PDFRenderer;

/**
 * Reads every PDF417 symbol of a PDF back, page by page and top to bottom, and prints the bytes
 * of each as hex, one symbol a line: how a test checks the condensed print.
 */
public final class DecodeBarcodes {
    public static void main(String[] args) throws Exception {
        Map<DecodeHintType, Object> hints = new EnumMap<>(DecodeHintType.class);
        hints.put(DecodeHintType.TRY_HARDER, Boolean.TRUE);
        try (PDDocument doc = PDDocument.load(new File(args[0]))) {
            PDFRenderer renderer = new PDFRenderer(doc);
            for (int page = 0; page < doc.getNumberOfPages(); ++page) {
                BufferedImage image = renderer.renderImageWithDPI(page, 200, ImageType.GRAY);
                BinaryBitmap bitmap =
                    new BinaryBitmap(new HybridBinarizer(new BufferedImageLuminanceSource(image)));
                Result[] results;
                try {
                    results = new PDF417Reader().decodeMultiple(bitmap, hints);
                } catch (NotFoundException e) {
                    continue;
                }
                List<Result> sorted = new ArrayList<>(Arrays.asList(results));
                sorted.sort(Comparator.comparingDouble(DecodeBarcodes::top));
                for (Result r : sorted) {
                    byte[] bytes = r.getText().getBytes(StandardCharsets.ISO_8859_1);
                    StringBuilder hex = new StringBuilder();
                    for (byte b : bytes)
                        hex.append(String.format("%02x", b & 0xff));
                    System.out.println(hex);
                }
            }
        }
    }

    private static double top(Result r) {
        double y = Double.MAX_VALUE;
        for (ResultPoint p : r.getResultPoints())
            if (p != null)
                y = Math.min(y, p.getY());
        return y;
    }
}
