package info.velmont.galdora;

// The stand-in host's link class: answers the device queries with fixed texts and prints every
// command it receives. It has no getDeviceInfo, and getCurrentLanguage returns a number, so
// the library's lookups of those two fail.
public final class PlatformLink {
    private static int guids = 0;

    private PlatformLink() {}

    public static String getGUID() {
        guids += 1;
        return "guid-from-java-" + guids + "-\u00e9\ud83d\udc13";
    }

    public static String getUDID() {
        return "";
    }

    public static boolean isConnectedToGoogle() {
        return true;
    }

    public static int getCurrentLanguage() {
        return 7;
    }

    public static void updatePushServiceTags(String name, String value) {
        HostMain.report("host.updatePushServiceTags", name + "|" + value);
    }
}
