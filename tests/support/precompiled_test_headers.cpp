// The one source of zizuz_test_pch: the target exists to build the
// precompiled header every test program reuses (tests/support/CMakeLists.txt).
