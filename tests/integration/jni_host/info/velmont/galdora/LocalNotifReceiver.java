package info.velmont.galdora;

// The stand-in host's notification receiver: prints what it is asked to do.
public final class LocalNotifReceiver {
    private LocalNotifReceiver() {}

    public static void SetNotification(String title, String text, int id, long delaySeconds) {
        HostMain.report("host.SetNotification", title + "|" + text + "|" + id + "|" + delaySeconds);
    }

    public static void CancelNotification(int id) {
        HostMain.report("host.CancelNotification", Integer.toString(id));
    }
}
