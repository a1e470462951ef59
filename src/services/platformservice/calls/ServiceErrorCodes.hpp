// The integer codes that results carry; 0 is success. There is no 2002.
#pragma once

#include <cstdint>

namespace services::platformservice::calls {

// Gives the result codes names as compile-time constants, so they compare directly with the plain
// 32-bit ErrorCode of a PlatformCallResult. That field is not an enum and can hold a number that
// has no name here, so code that branches on it needs a default case.
struct ServiceErrorCodes {
    static constexpr std::int32_t SUCCESS = 0;
    static constexpr std::int32_t DATABASE_ERROR = 100;
    static constexpr std::int32_t USER_SESSION_UNDEFINED = 101;
    static constexpr std::int32_t USER_SESSION_EXPIRED = 111;
    static constexpr std::int32_t USER_SESSION_INCORRECT = 112;
    static constexpr std::int32_t WRONG_ORVENA_ACCESS_KEY = 200;
    // A PlatformCallResult starts with this value, so one that has read no record does not pass
    // for a success.
    static constexpr std::int32_t DEFAULT_ERROR = 201;
    static constexpr std::int32_t CHEATING = 352;
    static constexpr std::int32_t INVALID_SIGNATURE = 501;
    static constexpr std::int32_t BAD_CONNECTION = 1000;
    static constexpr std::int32_t TIMEOUT = 1001;
    static constexpr std::int32_t SECURITY_ERROR = 1002;
    static constexpr std::int32_t HTTP_STATUS = 1003;
    static constexpr std::int32_t IO_ERROR = 1004;
    static constexpr std::int32_t NETWORK_ERROR = 1005;
    static constexpr std::int32_t BAD_RESULT = 1006;
    static constexpr std::int32_t FB_AUTH_STATUS = 2000;
    static constexpr std::int32_t FB_AUTH_FAILD = 2001;
    static constexpr std::int32_t FB_REQUEST_IO_ERROR = 2003;
    static constexpr std::int32_t FB_REQUEST_FAILD = 2004;
    static constexpr std::int32_t FB_DATA_ERROR = 2005;
};

}  // namespace services::platformservice::calls
