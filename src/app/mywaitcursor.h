#pragma once

// Shows the wait cursor for the lifetime of the object; nested objects restore one level each.
class MyWaitCursor {
public:
    MyWaitCursor();
    ~MyWaitCursor();
    MyWaitCursor(const MyWaitCursor&) = delete;
    MyWaitCursor& operator=(const MyWaitCursor&) = delete;
};
