#pragma once

#include <cstdint>

namespace parlivo {

// The kind of a verification-code request.
enum VerificationCodeType : std::int32_t {
    VerificationCodeTypeRegister = 0,
    VerificationCodeTypeResetPassword = 1,
};

}  // namespace parlivo
