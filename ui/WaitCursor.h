#pragma once

// The wait cursor over every window of the program while an object of it lives: work the
// clerk waits for, such as a search, a store, a backup step or a print. Nested ones count
// once. A window that waits for the clerk meanwhile (a message box, a file or print
// dialog) lifts it while it is open with a WaitCursor::Lifted.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    // The cursors of the windows themselves while this lives, the wait cursor again after.
    class Lifted {
    public:
        Lifted();
        ~Lifted();
        Lifted(const Lifted&) = delete;
        Lifted& operator=(const Lifted&) = delete;

    private:
        int lifted_;
    };

private:
    static int shown_;
};
