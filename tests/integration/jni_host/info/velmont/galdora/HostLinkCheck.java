package info.velmont.galdora;

// The library's self-check of the host link: runs the named check, returns its result.
public final class HostLinkCheck {
    private HostLinkCheck() {}

    public static native String run(String check);
}
