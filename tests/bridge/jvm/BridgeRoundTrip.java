// BridgeRoundTrip.java: drives the message bridge through a real JVM. A host call made
// through AndroidNDKHelper.CPPNativeCallHandler reaches the native dispatcher, whose answer
// comes back through the static RecieveCppMessage: the banner-height report at once on the
// calling thread, an ordinary call-back on the next tick of the main loop.
// Usage: BridgeRoundTrip <scratch folder>; exits with 1 and a reason on the first failure.
package net.quillfen.Kestrawin;

import java.io.File;
import java.util.List;

public final class BridgeRoundTrip {
    private static void check(boolean condition, String what) {
        if (!condition) {
            System.err.println("FAILED: " + what + "; received " + AndroidNDKHelper.receivedMessages());
            System.exit(1);
        }
    }

    private static void expectReceived(List<String> expected, String what) {
        check(AndroidNDKHelper.receivedMessages().equals(expected), what + " (expected " + expected + ")");
        AndroidNDKHelper.clearReceivedMessages();
    }

    public static void main(String[] args) throws Exception {
        AndroidNDKHelper.clearReceivedMessages();  // loads the native library
        File scratch = new File(args[0]);
        scratch.mkdirs();
        File store = new File(scratch, "UserDefault.sqlite");
        store.delete();
        BridgeProbe.prepare(store.getPath());

        AndroidNDKHelper.CPPNativeCallHandler(
                "{\"calling_method_name\":\"returnFromBanner\",\"calling_method_params\":{\"bundleid\":\"50\"}}");
        expectReceived(List.of("{\"calling_method_name\":\"hideAd\"}"), "banner report answered with hideAd");
        check(BridgeProbe.storedInt("adData") == 50, "adData stored");
        check(BridgeProbe.storedBool("scaleY"), "scaleY stored");

        Thread host = new Thread(() -> AndroidNDKHelper.CPPNativeCallHandler(
                "{\"calling_method_name\":\"echo\",\"calling_method_params\":{\"who\":\"Zo\u00eb \ud83c\udfac\"}}"));
        host.start();
        host.join();
        expectReceived(List.of(), "nothing before the main loop ticks");
        BridgeProbe.tick();
        expectReceived(List.of("{\"calling_method_name\":\"echoed\",\"calling_method_params\":"
                               + "{\"who\":\"Zo\\u00EB \\uD83C\\uDFAC\"}}"),
                       "echo answered on the tick, non-ASCII escaped");

        AndroidNDKHelper.CPPNativeCallHandler("{\"calling_method_name\":\"echo\"}");
        AndroidNDKHelper.CPPNativeCallHandler("{\"calling_method_name\":\"gone\"}");
        AndroidNDKHelper.CPPNativeCallHandler("{\"calling_method_name\":\"nobody\"}");
        AndroidNDKHelper.CPPNativeCallHandler("not json at all");
        BridgeProbe.tick();
        expectReceived(List.of("{\"calling_method_name\":\"echoed\"}"),
                       "only the live, registered call-back answers");
        System.out.println("bridge round trip passed");
    }
}
