// AndroidNDKHelper.java: the host's side of the message bridge.
// Holds: the native library load, the native handler that passes a host call (a JSON
//        envelope) to the game, and RecieveCppMessage, which the game calls with each
//        outgoing message; messages are recorded and handed to a listener.
// Depends on: the native library ("kestrawin_jni", or the one named by the system
//             property "kestrawin.nativeLibrary").
package net.quillfen.Kestrawin;

import java.util.ArrayList;
import java.util.List;
import java.util.function.Consumer;

public final class AndroidNDKHelper {
    public static final String LIBRARY_PROPERTY = "kestrawin.nativeLibrary";

    private static final List<String> received = new ArrayList<>();
    private static volatile Consumer<String> listener;

    static {
        System.loadLibrary(System.getProperty(LIBRARY_PROPERTY, "kestrawin_jni"));
    }

    private AndroidNDKHelper() {}

    /** Passes a host call to the game: {"calling_method_name": ..., "calling_method_params": {...}}. */
    public static native void CPPNativeCallHandler(String json);

    /** Called by the game, on the game's thread, with each outgoing message. */
    public static void RecieveCppMessage(String json) {
        synchronized (received) {
            received.add(json);
        }
        Consumer<String> current = listener;
        if (current != null) current.accept(json);
    }

    /** The messages received so far, oldest first. */
    public static List<String> receivedMessages() {
        synchronized (received) {
            return new ArrayList<>(received);
        }
    }

    public static void clearReceivedMessages() {
        synchronized (received) {
            received.clear();
        }
    }

    /** Where the host's advertising code takes the game's messages (null to remove). */
    public static void setMessageListener(Consumer<String> messageListener) {
        listener = messageListener;
    }
}
