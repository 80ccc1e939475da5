#include "Guarda.h"

#include "Aplicacion.h"

void Proteger(const std::function<void()>& accion) noexcept {
    try {
        accion();
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        if (Application) Application->ShowException(e);
    } catch (const std::exception& e) {
        if (Application) Application->ShowException(Exception(e.what()));
    } catch (...) {
        if (Application) Application->ShowException(Exception("Unknown error"));
    }
}
