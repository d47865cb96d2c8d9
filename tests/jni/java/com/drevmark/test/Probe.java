package com.drevmark.test;

import java.io.IOException;

// What the bridge's test calls: texts back and forth, nulls, throws, and a count of calls.
public class Probe {
    public static String lastText;
    public static String nothing;
    public static Object nothingObject;
    public static int count;
    public static final int answer = 42;
    public String instanceText = "not static";

    public static String echo(String text) {
        lastText = text;
        return text;
    }

    // The UTF-16 code units of a text, in hex: what Java really holds.
    public static String units(String text) {
        StringBuilder out = new StringBuilder();
        for (int i = 0; i < text.length(); ++i) {
            if (i > 0) out.append(' ');
            out.append(String.format("%04x", (int) text.charAt(i)));
        }
        return out.toString();
    }

    public static String fromUnits(String hex) {
        StringBuilder out = new StringBuilder();
        for (String unit : hex.split(" "))
            if (!unit.isEmpty()) out.append((char) Integer.parseInt(unit, 16));
        return out.toString();
    }

    public static String nullText() {
        return null;
    }

    public static Object nullObject() {
        return null;
    }

    public static void nothingBack() {}

    public static int length(String text) {
        return text.length();
    }

    public static int twice(int n) {
        return 2 * n;
    }

    public static Object fail(String message) {
        throw new IllegalStateException(message);
    }

    public static String failChecked() throws IOException {
        throw new IOException("the disk is gone");
    }

    public static void failWithoutMessage() {
        throw new UnsupportedOperationException();
    }

    public static Object notText() {
        return Integer.valueOf(7);
    }

    public static void tick() {
        ++count;
    }

    public static String counted() {
        return Integer.toString(count);
    }

    public static void reset() {
        lastText = null;
        count = 0;
    }

    public Probe self() {
        return this;
    }

    public Probe other() {
        return new Probe();
    }

    public String describe(Object o) {
        return o == null ? "null" : o.getClass().getName();
    }

    public String join(CharSequence a, Object b) {
        return a + "+" + b;
    }

    // Two overloads that fit a text and a null equally: the bridge must refuse to guess.
    public String pick(String a, Probe b) {
        return "String, Probe";
    }

    public String pick(CharSequence a, Thread b) {
        return "CharSequence, Thread";
    }
}
