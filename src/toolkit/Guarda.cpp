#include "Guarda.h"

#include "Excepciones.h"

#include <QCoreApplication>

#include <exception>
#include <utility>

namespace {

TAvisoExcepcion& Aviso() {
    static TAvisoExcepcion aviso;
    return aviso;
}

void Avisar(const Exception& e) {
    if (Aviso()) Aviso()(e);
}

}  // namespace

void FijarAvisoExcepcion(TAvisoExcepcion aviso) { Aviso() = std::move(aviso); }

void Proteger(const std::function<void()>& accion) noexcept {
    try {
        accion();
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        Avisar(e);
    } catch (const std::exception& e) {
        Avisar(Exception(e.what()));
    } catch (...) {
        Avisar(Exception("Unknown error"));
    }
}

void PedirFin() {
    if (QCoreApplication* qt = QCoreApplication::instance())
        QMetaObject::invokeMethod(qt, &QCoreApplication::quit, Qt::QueuedConnection);
}
