#pragma once

#include "cstring.h"

#include <jni.h>

class QLibrary;

// The bridge to the Java report engine: loads the launcher library of an OpenJDK runtime by
// path, creates one virtual machine in the process on the first print and drives the engine's
// class "a/b/gs" for every print job. GUI thread only: the JNI environment belongs to the
// thread that created the machine.
class JavaVMEnv {
public:
    // Codes besides the engine's own: the class path does not fit the start option, and the
    // engine threw from a call that answers nothing.
    static constexpr int kClassPathTooLong = -11;
    static constexpr int kEngineThrew = -125;
    // The start option is composed in this many bytes, the terminating zero included.
    static constexpr int kOptionBufferSize = 2048;
    static constexpr int kMaxClassPathBytes = kOptionBufferSize - 18 - 1;

    static JavaVMEnv* getInstance();

    // 0 when the machine is ready (at once when it already was), else a result code.
    int Init();
    // 0 and the launcher library's path, or -21 with the argument unchanged.
    int DetectJRE(CString& libraryPath);
    // Creates the machine (once per process) and checks the engine class.
    int GetJavaEnvironment();
    // Renders one saved return file; 0 and the PDF's path in pdfPath, or a result code.
    int doJob(CString& returnFilePath, bool spouse, int mode, int formId, int flags,
              const char* outputFolder, CString& pdfPath);

    bool isInitialised() const { return m_initialised; }

    ~JavaVMEnv();

private:
    JavaVMEnv() = default;
    JavaVMEnv(const JavaVMEnv&) = delete;
    JavaVMEnv& operator=(const JavaVMEnv&) = delete;

    // A pending Java exception is cleared; true when there was one.
    bool clearException();
    int checkEngineClass();

    static JavaVMEnv s_javaVMEnv;

    QLibrary* m_library = nullptr;
    JavaVM* m_jvm = nullptr;
    JNIEnv* m_env = nullptr;
    JavaVMInitArgs m_vmArgs{};
    bool m_initialised = false;
    CString m_classPath;
    CString m_pdfFolder;
    CString m_xmlFolder;
    // The start option; it must outlive the machine's creation.
    char m_classPathOption[kOptionBufferSize] = {};
    JavaVMOption m_option{};
};
