#pragma once

// The coroutine library's names, where the standard library has them. The browser build's libc++ (13) keeps them
// under <experimental/coroutine> still, while its compiler takes C++20's co_await and finds
// std::experimental::coroutine_traits there: the same types under the names the routines use.
#if __has_include(<coroutine>)
#include <coroutine>
namespace drev::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace drev::coro
#else
#include <experimental/coroutine>
namespace drev::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace drev::coro
#endif
