package org.tobrix.harness;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/** What the library asked of the host, in order, with the thread each call came on. */
public final class HostCalls {
    public static final class Call {
        public final String name;
        public final List<String> args;
        public final Thread thread;

        Call(String name, String[] args) {
            this.name = name;
            this.args = Arrays.asList(args);
            this.thread = Thread.currentThread();
        }

        @Override
        public String toString() {
            return args.isEmpty() ? name : name + args;
        }
    }

    private static final List<Call> calls = new ArrayList<>();

    private HostCalls() {}

    public static synchronized void record(String name, String... args) {
        calls.add(new Call(name, args));
    }

    /** A position in the record; since(mark) gives the calls made after it. */
    public static synchronized int mark() {
        return calls.size();
    }

    public static synchronized List<Call> since(int mark) {
        return new ArrayList<>(calls.subList(mark, calls.size()));
    }

    public static synchronized List<Call> all() {
        return new ArrayList<>(calls);
    }

    /** The names of the calls after mark, in order. */
    public static List<String> namesSince(int mark) {
        List<String> names = new ArrayList<>();
        for (Call c : since(mark)) names.add(c.name);
        return names;
    }
}
