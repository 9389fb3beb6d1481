# Tests that need what only Linux has, with the reason each is skipped on
# Windows (see rozevuz_add_test). What they check there has a Windows test of
# its own where Windows has the same thing: test_windows_files (the writer,
# the reads, the places), test_windows_single_instance (the mutex, the pipe).
set(ROZEVUZ_WINDOWS_SKIP_test_text_file
  "the POSIX writer's own cases: FIFOs, another user's symbolic links, file modes (test_windows_files has Windows' own)")
set(ROZEVUZ_WINDOWS_SKIP_test_single_instance
  "the POSIX guard's lock and request files (test_windows_single_instance checks the mutex and the pipe)")
# A module whose library the Windows toolchain could not build is absent there.
if(NOT TARGET rozevuz_keyring)
  set(ROZEVUZ_WINDOWS_SKIP_test_service_key "the keyring module is absent: QtKeychain's source is not in this toolchain")
endif()
