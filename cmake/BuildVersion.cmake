# The version of this build, as the package and --version carry it:
#   a release (HEAD tagged v<project version>):   1.0.0
#   any other commit:   1.0.0+<commit date, UTC, YYYYMMDD>.<commits in history>
#   a source tree without git:   1.0.0+<date of its newest file>.0
# so a later build sorts after an earlier one for dpkg and apt, and after
# the release it follows. CMake runs again on each commit (the git folder's
# HEAD log is a configure dependency), so the number follows the tree.
#
# Sets TQ_BUILD_VERSION and TQ_BUILD_DATE (RFC 2822, for the changelog).

find_package(Git QUIET)
set(_tq_git_dir "")
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --absolute-git-dir
                  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                  OUTPUT_VARIABLE _tq_git_dir OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE _tq_git_result ERROR_QUIET)
  if(NOT _tq_git_result EQUAL 0)
    set(_tq_git_dir "")
  endif()
endif()

if(_tq_git_dir)
  function(_tq_git out)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC LC_ALL=C ${GIT_EXECUTABLE} ${ARGN}
                    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                    OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE result ERROR_QUIET)
    if(NOT result EQUAL 0)
      set(value "")
    endif()
    set(${out} "${value}" PARENT_SCOPE)
  endfunction()
  _tq_git(_tq_count rev-list --count HEAD)
  _tq_git(_tq_day log -1 --format=%cd --date=format-local:%Y%m%d)
  _tq_git(TQ_BUILD_DATE log -1 --format=%cd "--date=format-local:%a, %d %b %Y %H:%M:%S +0000")
  _tq_git(_tq_tag tag --points-at HEAD --list v${PROJECT_VERSION})
  foreach(log ${_tq_git_dir}/logs/HEAD ${_tq_git_dir}/HEAD)
    if(EXISTS ${log})
      set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${log})
    endif()
  endforeach()
else()
  # The newest file of the tree dates it (an archive keeps the commit's
  # times); SOURCE_DATE_EPOCH, where set, decides instead.
  set(_tq_count 0)
  set(_tq_tag "")
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(_tq_epoch $ENV{SOURCE_DATE_EPOCH})
  else()
    file(GLOB_RECURSE _tq_files LIST_DIRECTORIES false
         ${CMAKE_SOURCE_DIR}/CMakeLists.txt ${CMAKE_SOURCE_DIR}/*/*.cpp ${CMAKE_SOURCE_DIR}/*/*.h
         ${CMAKE_SOURCE_DIR}/resources/*)
    set(_tq_epoch 0)
    foreach(f ${_tq_files})
      file(TIMESTAMP ${f} t "%s" UTC)
      if(t GREATER _tq_epoch)
        set(_tq_epoch ${t})
      endif()
    endforeach()
  endif()
  set(_tq_saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
  set(ENV{SOURCE_DATE_EPOCH} ${_tq_epoch})
  string(TIMESTAMP _tq_day "%Y%m%d" UTC)
  string(TIMESTAMP TQ_BUILD_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
  set(ENV{SOURCE_DATE_EPOCH} "${_tq_saved_epoch}")
endif()

if(_tq_tag STREQUAL "v${PROJECT_VERSION}")
  set(TQ_BUILD_VERSION ${PROJECT_VERSION})
else()
  if(NOT _tq_count)
    set(_tq_count 0)
  endif()
  set(TQ_BUILD_VERSION ${PROJECT_VERSION}+${_tq_day}.${_tq_count})
endif()
message(STATUS "Build version: ${TQ_BUILD_VERSION}")
