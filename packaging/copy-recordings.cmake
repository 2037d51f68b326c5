# cmake -DDATA=<open data>/audio-cmn -DOUT=<program folder>/audio -P copy-recordings.cmake
#
# Copies the recordings as they are (syllables/, words/) with the collection's README, which
# names the speakers and the licence. file(COPY) skips a file whose copy has the same time, so a
# second build copies nothing. The copies are writable, so that a clean can remove them.
if(NOT IS_DIRECTORY "${DATA}/syllables")
    message(STATUS "No recordings at ${DATA}: the program reads with the speech voice alone")
    return()
endif()
foreach(part syllables words)
    if(IS_DIRECTORY "${DATA}/${part}")
        file(COPY "${DATA}/${part}" DESTINATION "${OUT}"
             FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
             DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endif()
endforeach()
file(COPY "${DATA}/README.md" DESTINATION "${OUT}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
