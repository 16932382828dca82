# Runs the unattended conversion with no display at all: it must write its JPEG and exit 0,
# and fail cleanly (non-zero, no file) on a missing source.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb
                        ${PROGRAM} -silent ${DATA}/landscape.jpg ${WORK}/out 1
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/out.jpg)
  message(FATAL_ERROR "conversion failed (${rc}): ${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb
                        ${PROGRAM} -silent ${WORK}/missing.jpg ${WORK}/none 1
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0 OR EXISTS ${WORK}/none.jpg OR NOT err MATCHES "^limnerhaven: ")
  message(FATAL_ERROR "a missing source must fail with a message (${rc}): ${err}")
endif()
