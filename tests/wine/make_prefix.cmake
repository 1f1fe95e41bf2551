# Makes one of the tests' private Wine prefixes once; later runs find it made. No Mono or Gecko
# set-up runs, and no display is needed. LOG_PIXELS, if given, scales its display (96 is 100 %).
if(EXISTS "${PREFIX}/system.reg")
  return()
endif()
set(ENV{WINEPREFIX} "${PREFIX}")
set(ENV{WINEDEBUG} "-all")
set(ENV{WINEDLLOVERRIDES} "mscoree,mshtml=")
unset(ENV{DISPLAY})
execute_process(COMMAND wineboot --init RESULT_VARIABLE booted OUTPUT_QUIET ERROR_QUIET)
execute_process(COMMAND wineserver --wait)
if(booted EQUAL 0 AND DEFINED LOG_PIXELS)
  execute_process(COMMAND wine reg add "HKCU\\Control Panel\\Desktop" /v LogPixels
                          /t REG_DWORD /d ${LOG_PIXELS} /f
                  RESULT_VARIABLE booted OUTPUT_QUIET ERROR_QUIET)
  execute_process(COMMAND wineserver --wait)
endif()
if(NOT booted EQUAL 0 OR NOT EXISTS "${PREFIX}/system.reg")
  file(REMOVE_RECURSE "${PREFIX}")
  message(FATAL_ERROR "wineboot could not make a Wine prefix in ${PREFIX}")
endif()
