#pragma once

// The status classes that the uploader and the downloader tell apart.
namespace HttpStatus {

inline bool isSuccess(int status)
{
    return status >= 200 && status <= 208;
}

inline bool isRedirect(int status)
{
    return status >= 300 && status <= 399;
}

} // namespace HttpStatus
