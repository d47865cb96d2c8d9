import com.drevmark.game.Platform;

/** The phone's address rule against the same cases as the desktop's (engine/core/Platform.cpp, IsOpenableUrl). */
public final class UrlRule {
    public static void main(String[] args) {
        Object[][] cases = {
            {"https://www.drevmark.com/", true},
            {"http://a", true},
            {"HTTPS://A", true},
            {"market://details?id=com.drevmark.game", true},
            {"https:", false},
            {":x", false},
            {"file:///etc/passwd", false},
            {"javascript:alert(1)", false},
            {"intent://x#Intent;end", false},
            {"https://a\nb", false},
            {"https://a\u007fb", false},
            {"www.drevmark.com", false},
            {"", false},
        };
        int failures = 0;
        for (Object[] c : cases) {
            boolean got = Platform.isOpenableUrl((String) c[0]);
            if (got != (Boolean) c[1]) {
                System.err.println("isOpenableUrl(\"" + c[0] + "\") is " + got + ", expected " + c[1]);
                ++failures;
            }
        }
        if (Platform.isOpenableUrl(null)) {
            System.err.println("isOpenableUrl(null) is true");
            ++failures;
        }
        System.exit(failures == 0 ? 0 : 1);
    }
}
