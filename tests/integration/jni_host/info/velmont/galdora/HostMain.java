package info.velmont.galdora;

// The stand-in host: loads the library named by the property galdora.library, plays the host's
// side of a session and prints one "key=value" line per result. Values are printed in ASCII,
// every other UTF-16 unit as \\uXXXX, so the output does not depend on the console's encoding.
public final class HostMain {
    private HostMain() {}

    static void report(String key, String value) {
        StringBuilder line = new StringBuilder(key).append('=');
        for (int i = 0; i < value.length(); i++) {
            char c = value.charAt(i);
            if (c >= 0x20 && c < 0x7f && c != '\\') {
                line.append(c);
            } else {
                line.append(String.format("\\u%04x", (int) c));
            }
        }
        System.out.println(line);
        System.out.flush();
    }

    private static void check(String name) {
        report(name, HostLinkCheck.run(name));
    }

    public static void main(String[] args) {
        System.load(System.getProperty("galdora.library"));
        GaldoraActivity activity = new GaldoraActivity();

        check("listenPurchases");
        activity.purchaseCompleted("gems_\ud83d\udc8e_100", "order-7", "token-\u0634");
        activity.consumptionCompleted("gems_\ud83d\udc8e_100", "order-7");
        activity.purchaseCompleted(null, "order-8", null);
        check("heardPurchases");

        check("guid");
        check("guid");
        check("platformId");
        check("deviceInfo");
        check("language");
        check("connected");
        check("pushTag");
        check("scheduleNotification");
        check("cancelNotification");
        report("done", "true");
    }
}
