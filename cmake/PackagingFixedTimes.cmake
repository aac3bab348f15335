# Run by cpack on the staged files before it archives them
# (CPACK_PRE_BUILD_SCRIPTS): every file and folder gets the time
# SOURCE_DATE_EPOCH gives, so that the archives do not record when they were
# made.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    return()
endif()
execute_process(
    COMMAND find "${CPACK_TEMPORARY_DIRECTORY}" -exec touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" {} +
    COMMAND_ERROR_IS_FATAL ANY)
