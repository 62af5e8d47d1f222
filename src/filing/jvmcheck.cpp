// varnook-jvmcheck LIBRARY OPTION...
//
// Starts a Java virtual machine from the runtime's launcher library with the given start
// options, in a process of its own, and ends. The report engine bridge runs it before it
// starts the machine inside the program: a runtime that cannot start (too little memory, a
// broken installation, a bad option) ends the process it starts in, and only this one may end
// so. Exit 0 when the machine started; 3 when the library does not load, 5 when it lacks
// JNI_CreateJavaVM, 10 when the creation was refused; 64 for a wrong command line. What the
// machine says about a failed start goes to the standard output and error streams.
#include <jni.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
using CreateVMFn = jint(JNICALL*)(JavaVM**, void**, void*);
}

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: varnook-jvmcheck LIBRARY OPTION...\n", stderr);
        return 64;
    }
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        std::fprintf(stderr, "%s\n", why ? why : "the library does not load");
        return 3;
    }
    auto createVM = reinterpret_cast<CreateVMFn>(dlsym(library, "JNI_CreateJavaVM"));
    if (!createVM) {
        std::fputs("the library has no JNI_CreateJavaVM\n", stderr);
        return 5;
    }
    std::vector<JavaVMOption> options(size_t(argc - 2));
    for (int i = 2; i < argc; ++i) {
        options[size_t(i - 2)].optionString = argv[i];
        options[size_t(i - 2)].extraInfo = nullptr;
    }
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_2;
    args.nOptions = jint(options.size());
    args.options = options.empty() ? nullptr : options.data();
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    const jint created = createVM(&vm, reinterpret_cast<void**>(&env), &args);
    if (created != 0) {
        std::fprintf(stderr, "JNI_CreateJavaVM answered %d\n", int(created));
        return 10;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    // The machine's own shutdown is not waited for: the answer is known.
    std::_Exit(0);
}
