package android.app;

import android.content.Context;
import android.content.Intent;
import android.os.Bundle;
import android.view.Window;

public class Activity extends Context {
    protected void onCreate(Bundle savedInstanceState) {}
    protected void onDestroy() {}
    public void runOnUiThread(Runnable action) { action.run(); }
    public void startActivity(Intent intent) {}
    public Window getWindow() { return new Window(); }
}
