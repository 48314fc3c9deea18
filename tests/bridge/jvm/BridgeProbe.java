// BridgeProbe.java: the natives of the test's stand-in game (see bridge_probe.cpp).
package net.quillfen.Kestrawin;

final class BridgeProbe {
    private BridgeProbe() {}

    static native void prepare(String storePath);
    static native void tick();
    static native int storedInt(String key);
    static native boolean storedBool(String key);
}
