// The lumrik://oauth redirect, as the desktop hands it to a second start.

#include "AuthorizationCallback.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(FuzzSupport::bytes(data, size));
    const AuthorizationCallback callback = AuthorizationCallback::parse(text);
    // Whatever the address, only a token the sign-in can send as a credential gets through.
    for (const QString &token : callback.tokens)
        FUZZ_CHECK(AuthorizationCallback::isWellFormedToken(token));
    return 0;
}
