# Run by CTest as test_frames_module_leaves_filters_out with -DMODULE=path:
# fails when the frames module needs libavfilter at load time. The module
# loads it with the first HDR picture; linked, it and what it pulls in would
# cost every video 40 ms and 200 MiB (bench_frames).
cmake_minimum_required(VERSION 3.25)
find_program(READELF readelf REQUIRED)
execute_process(COMMAND ${READELF} -d ${MODULE} OUTPUT_VARIABLE dynamic RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${MODULE}: readelf failed")
endif()
if(NOT dynamic MATCHES "libavcodec")
  message(FATAL_ERROR "${MODULE}: no FFmpeg library listed; is this the frames module?")
endif()
if(dynamic MATCHES "libavfilter")
  message(FATAL_ERROR "${MODULE} needs libavfilter at load time")
endif()
message(STATUS "the frames module loads libavfilter only for HDR")
