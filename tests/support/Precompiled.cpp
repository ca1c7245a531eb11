// The one unit of vtestpch, the target that makes the test programs' precompiled headers
// (tests/support/CMakeLists.txt); it holds no code of its own.
