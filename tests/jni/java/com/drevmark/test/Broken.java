package com.drevmark.test;

// A class whose construction throws.
public class Broken {
    public Broken() {
        throw new IllegalArgumentException("not assembled");
    }
}
