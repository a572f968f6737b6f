package info.velmont.galdora;

// The native methods the host activity calls on the library.
public final class GaldoraActivity {
    public native void purchaseCompleted(String sku, String orderId, String token);

    public native void consumptionCompleted(String sku, String second);

    public native void skuInformationResponse(String json);

    public native void adEvent(int code);

    public native void adAvailability(boolean available);

    public native void addGem(int amount);

    public native void addGold(int amount);

    public native void onSignInFinished(boolean success);

    public native void onSignOutFinished(boolean success);

    public native void onGetSavedDataFinished(boolean success, String data);

    public native void onUpdateSavedDataFinished(boolean success);
}
