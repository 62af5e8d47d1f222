// A stand-in for the runtime's launcher library, built once per test case with some of the
// invocation functions left out or failing.
extern "C" {

#ifdef WITH_DEFAULT_ARGS
int JNI_GetDefaultJavaVMInitArgs(void* args) {
    static_cast<void>(args);
    return DEFAULT_ARGS_RESULT;
}
#endif

#ifdef WITH_CREATED_VMS
int JNI_GetCreatedJavaVMs(void** vms, int size, int* count) {
    static_cast<void>(vms);
    static_cast<void>(size);
    if (count)
        *count = 0;
    return 0;
}
#endif

#ifdef WITH_CREATE_VM
int JNI_CreateJavaVM(void** vm, void** env, void* args) {
    static_cast<void>(vm);
    static_cast<void>(env);
    static_cast<void>(args);
    return -1;
}
#endif

int fake_jvm_library_marker() {
    return 0;
}
}
